#include "app/settings.h"

#include "app/app.h"
#include "app/main_window_controls.h"

namespace spotwise {

std::string readSetting(App& app, const std::string& key, const std::string& defaultValue) {
    return app.platform.files.readIniValue(app.state.settingsPath, kSettingsSection, key,
                                           defaultValue);
}

void writeSetting(App& app, const std::string& key, const std::string& value) {
    // Best effort: a failed write shows at the next start, when the old value is read back.
    app.platform.files.writeIniValue(app.state.settingsPath, kSettingsSection, key, value);
}

void loadSettings(App& app) {
    // Each write raises the box's TextChanged; onParameterChanged ignores it while no overlay
    // exists, which is always the case at start-up.
    for (const ParameterBox& p : kParameterBoxes)
        app.win().setControlText(p.box, readSetting(app, p.key));
}

}  // namespace spotwise
