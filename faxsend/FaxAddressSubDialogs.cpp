// The dialogs the fax address dialog opens, as the user sees them.

#include "faxsend/FaxAddressDlg.h"
#include "shared/faxdialogs/ConfirmEntryDlg.h"
#include "shared/faxdialogs/CoverTextDlg.h"
#include "shared/faxdialogs/DirControlDlg.h"

CFaxAddressDlg::SubDialogs CFaxAddressDlg::DefaultSubDialogs()
{
    SubDialogs dialogs;
    dialogs.confirmNewEntry = [](QWidget* parent) {
        CConfirmEntryDlg confirm(parent);
        return confirm.exec() == QDialog::Accepted;
    };
    dialogs.directoryControl = [](QWidget* parent, CQorDir& dir, std::string& name) {
        CDirControlDlg control(DirVariant::Library, dir, parent);
        control.SetName(name);
        if (control.exec() != QDialog::Accepted)
            return false;
        name = control.Name();
        return true;
    };
    dialogs.coverText = [](QWidget* parent, std::string& logo, std::string& signature,
                           std::vector<std::string>& lines) {
        CCoverTextDlg cover(parent);
        cover.SetLogo(logo);
        cover.SetSignature(signature);
        cover.SetCoverLines(lines);
        if (cover.exec() == QDialog::Rejected)
            return false;
        logo = cover.Logo();
        signature = cover.Signature();
        lines = cover.CoverLines();
        return true;
    };
    return dialogs;
}
