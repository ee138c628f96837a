#include "picker/picker.h"

#include "app/app.h"

namespace spotwise {

// The picker's handlers are not bound yet: the buttons that open it do nothing for now.
void bindPickerHandlers(App&) {}

void openPicker(App&, int) {}

}  // namespace spotwise
