/*
 * Opens the converter window and runs its automatic conversion and copy steps, marking the engine
 * unattended only for this run and restoring its earlier flag afterwards.
 */
#include "tools/converter/data_converter.h"
#include "platform/forms.h"
#include "tools/converter/form2.h"

namespace tools {

void showDataConverter() {
    Form2& window = Forms::get<Form2>();
    window.show();
    window.raise();
}

void runDataConverterAfterDownload() {
    showDataConverter();
    ConverterEngine& engine = converterEngine();
    const bool wasUnattended = engine.unattended;
    engine.unattended = true;
    if (engine.settings.AutoStartConverterOnStartUp == 1) engine.cmdConvert_Click();
    if (engine.settings.CopyFilesFromSymboleListAutoStart == 1)
        engine.cmdCopyFilesFromSymboleListExcute_Click();
    engine.unattended = wasUnattended;
}

} // namespace tools
