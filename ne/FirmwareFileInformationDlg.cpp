/*
 * Reads a local firmware image when the dialog is first shown and displays its version, the
 * matching NE model and the firmware kind. The path must be set before the dialog runs. An
 * unusable image ends the dialog with a message before any field is filled. Otherwise the header's
 * type tag is compared with the tags configured for each NE-level model in the catalog.
 */
#include "ne/FirmwareFileInformationDlg.h"

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/FirmwareImage.h"
#include "core/IniFile.h"
#include "core/PathUtil.h"
#include "kit/BaseHost.h"
#include "core/StoreLock.h"
#include "ne/NeTransferDlg.h"
#include "ne/UpgradeSettings.h"
#include "platform/Resources.h"
#include "res/ids/NeFirmware.h"
#include "res/ids/NeTransfer.h"

namespace ovram {

namespace {

// Indexed by the same k as the configured tags below, so the order here must follow the order of
// the kinds in FirmwareKindTags.
constexpr int kKindNames[kFirmwareKindCount] = {IDS_FIRMWARE_KIND_NETWORK, IDS_FIRMWARE_KIND_ADSL,
                                                IDS_FIRMWARE_KIND_ADSL_BOOT};

} // namespace

CFirmwareFileInformationDlg::CFirmwareFileInformationDlg(ui::Window* parent)
    : CKDialog(IDD_FIRMWARE_FILE_INFO, parent)
{
    // It shows what the upgrade dialog that opens it has read.
    SetContract(kChecksNothingAtOpen);
}

void CFirmwareFileInformationDlg::SetFilePath(const std::string& path)
{
    // The cut comes before the blanks are trimmed, so leading blanks count towards the limit.
    path_ = path.substr(0, kLocalPathMax);
}

void CFirmwareFileInformationDlg::OnFirstShowHook()
{
    const std::string path = TrimBlanks(path_);
    const FirmwareImageCheck image = path.empty() ? FirmwareImageCheck{} : ReadFirmwareImage(path);
    if (image.status != FirmwareImageStatus::Ok) {
        // Only a corrupted image gets the file format message; every other failure shares the
        // second one.
        ShowErrorMessage(image.status == FirmwareImageStatus::Corrupted ? IDS_ERR_LOCAL_FILE_FORMAT
                                                                         : IDS_ERR_FTP_REMOTE_FIRMWARE);
        EndDialog(ui::IDCANCEL);
        return;
    }
    SetDlgItemText(IDC_FIRMWARE_INFO_FILE, path);
    SetDlgItemText(IDC_FIRMWARE_VERSION, FirmwareVersion(image.header));
    // Stays on display when no configured tag matches; the model field is then not written at all.
    SetDlgItemText(IDC_FIRMWARE_TYPE, "unknown");
    const std::string tag = FirmwareTypeTag(image.header);
    CDataStore& store = BaseHost().Store();
    const std::string ini = ConfigFilePath();
    // Taken after the image has been read, so the file access does not hold up the store; it
    // covers the catalog walk to the end of the function.
    CStoreLock lock(store);
    const CModelCatalog& catalog = store.Models();
    // Only tags the installation configured count: no defaults. A later
    // model in table order wins over an earlier one with the same tag.
    for (std::size_t i = 0; i < catalog.ModelCount(); ++i) {
        const CEntityModel* m = catalog.ModelAt(i);
        if (m == nullptr || m->level != kLevelNe)
            continue;
        const FirmwareKindTags tags = ReadConfiguredFirmwareTags(m->vendorType, ini.c_str());
        for (int k = 0; k < kFirmwareKindCount; ++k) {
            // An empty configured tag is skipped, or an image with an empty tag would match every
            // kind left unconfigured. The loop goes on after a match: with tags X, Y, X and an
            // image tagged X, the third kind's name is what remains shown.
            if (!tags[k].empty() && tags[k] == tag) {
                SetDlgItemText(IDC_FIRMWARE_INFO_MODEL, m->name);
                SetDlgItemText(IDC_FIRMWARE_TYPE, ui::LoadString(kKindNames[k]));
            }
        }
    }
}

} // namespace ovram
