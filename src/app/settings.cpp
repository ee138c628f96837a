#include "app/settings.h"

#include "app/app.h"
#include "app/parameter_boxes.h"
#include "app/parameter_limits.h"
#include "app/settings_keys.h"
#include "app/status_text.h"

namespace spotwise {

std::string readSetting(App& app, const std::string& key, const std::string& defaultValue) {
    return app.platform.files.readIniValue(app.state.settingsPath, settings_key::section, key,
                                           defaultValue);
}

void writeSetting(App& app, const std::string& key, const std::string& value) {
    // A failed write leaves the old file whole; the user learns at once that the change will
    // not survive a restart.
    if (!app.platform.files.writeIniValue(app.state.settingsPath, settings_key::section, key,
                                          value))
        showStatusMessage(app, app.texts(app.words().settingsNotSaved));
}

void loadSettings(App& app) {
    // Each write raises the box's TextChanged; onParameterChanged ignores it while no overlay
    // exists, which is always the case at start-up.
    for (const ParameterBox& p : kParameterBoxes)
        app.win().setControlText(
            p.box,
            limitedSettingText(readSetting(app, p.key),
                               parameterBoxRange(p.box, app.platform.screen.virtualDesktop())));
}

}  // namespace spotwise
