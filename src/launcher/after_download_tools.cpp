// The suite's data tools behind the after-download chain.
#include "launcher/after_download.h"
#include "tools/cleaner/frm_pelmora_cleaner.h"
#include "tools/converter/converter_settings.h"
#include "tools/converter/data_converter.h"
#include "tools/renamer/frm_pelmora_file_renamer.h"

namespace {
class SuiteDataTools final : public DataToolChain {
public:
    void runConverter() override { tools::runDataConverterAfterDownload(); }
    bool cleanerAutoStart() override { return converterSettings().AutoStartPelmoraCleanerOnOff == 1; }
    void runCleaner() override {
        // Unattended, the cleaner empties only the folders the user confirmed for such runs.
        showCleaner().cmdExecuteFolderToCleanList_Click(PelmoraCleaner::Mode::Unattended);
    }
    void openRenamer() override { showFileRenamer(); }
    bool renamerAutoStart() override { return showFileRenamer().AutoStartFileRenamerOnStartUp() == 1; }
    void runRenamer() override { showFileRenamer().cmdRenameFilesExecute_Click(); }
    void cancelRenamer() override { showFileRenamer().cmdCancelRnameFiles_Click(); }
};
} // namespace

DataToolChain& suiteDataTools() {
    static SuiteDataTools tools;
    return tools;
}
