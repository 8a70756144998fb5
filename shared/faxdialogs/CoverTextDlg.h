#pragma once
// "Cover Page Text": the cover page's text, logo and signature of the fax
// addressing library. The caller sets the logo, the signature and the cover
// lines, runs the dialog and, after any result but Cancel, takes them back.
// The text box wraps long paragraphs; OK counts the lines as the box shows
// them, so each cover line is one line of the box, and refuses a line too
// long for the fax. Texts are 8-bit (Windows-1252), as the send-info file
// holds them.

#include "platform/ui/DialogModel.h"

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

class CCoverTextDlg : public QDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 109
    };
    enum ControlId : int {
        IDC_OK = 1,
        IDC_CANCEL = 2,
        IDC_COVER_TEXT = 1044,
        IDC_LOGO = 1045,
        IDC_SIGNATURE = 1046,
    };

    static constexpr int kLogoLimit = 10;
    static constexpr int kSignatureLimit = 10;
    // Characters of one line of the fax.
    static constexpr int kLineLimit = 80;
    // The box shows lines somewhat longer than the fax takes, so a line that
    // would not fit is seen and refused rather than wrapped away.
    static constexpr int kBoxColumns = 90;

    explicit CCoverTextDlg(QWidget* parent = nullptr);

    void SetLogo(const std::string& logo) { m_logo = logo; }
    const std::string& Logo() const { return m_logo; }
    void SetSignature(const std::string& signature) { m_signature = signature; }
    const std::string& Signature() const { return m_signature; }
    void SetCoverLines(std::vector<std::string> lines) { m_coverLines = std::move(lines); }
    const std::vector<std::string>& CoverLines() const { return m_coverLines; }

    QPlainTextEdit* TextBox() const { return m_text; }

    // The controls filled from the values; showing the dialog does it once.
    void OnInitDialog();
    // The line check, then the logo and signature checks; the dialog ends
    // with OK only when all pass.
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The box's lines into the cover lines; false (a line selected and the
    // message shown) when one is too long.
    bool TakeCoverLines();

    CDialogModel m_model;
    QPlainTextEdit* m_text = nullptr;
    QString m_logoText;
    QString m_signatureText;
    std::string m_logo;
    std::string m_signature;
    std::vector<std::string> m_coverLines;
    bool m_initialised = false;
};

// Adds the dialog's texts to the string table; harmless again.
void RegisterCoverTextDlgStrings();
