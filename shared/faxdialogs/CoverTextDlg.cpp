#include "shared/faxdialogs/CoverTextDlg.h"

#include "platform/app/DialogControls.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"
#include "shared/faxdialogs/FaxDialogSupport.h"
#include "shared/faxdirectory/QorDir.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

using Cover = CCoverTextDlg;

constexpr StringTable::Entry kCoverTexts[] = {
    {DialogTextId(Cover::IDD, 0), "Cover Page Text"},
    {DialogTextId(Cover::IDD, Cover::IDC_LOGO), "Logo:"},
    {DialogTextId(Cover::IDD, Cover::IDC_SIGNATURE), "Signature:"},
    {DialogTextId(Cover::IDD, Cover::IDC_OK), "&OK"},
    {DialogTextId(Cover::IDD, Cover::IDC_CANCEL), "&Cancel"},
};

constexpr char kLineTooLong[] = "This line is too long to fit on the fax";

// One line of the box as it shows it: where it starts in the document, how
// many characters it has, and its text.
struct ShownLine
{
    int position;
    int length;
    QString text;
};

// Every line the box shows, a wrapped paragraph giving one per line. Where
// the box broke a paragraph the blanks it broke at end the line; they are
// not part of what the fax shows.
std::vector<ShownLine> ShownLines(QPlainTextEdit* box)
{
    std::vector<ShownLine> lines;
    QTextDocument* document = box->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Lays the block out at the box's width, also when it is not in view.
        document->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        const int count = layout != nullptr ? layout->lineCount() : 0;
        if (count == 0) {
            lines.push_back({block.position(), 0, text});
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout->lineAt(i);
            QString shown = text.mid(line.textStart(), line.textLength());
            if (i + 1 < count) {
                while (!shown.isEmpty() && shown.back().isSpace())
                    shown.chop(1);
            }
            lines.push_back({block.position() + line.textStart(), static_cast<int>(shown.size()), shown});
        }
    }
    return lines;
}

} // namespace

CCoverTextDlg::CCoverTextDlg(QWidget* parent) : QDialog(parent)
{
    RegisterCoverTextDlgStrings();
    SetLengthCheckText(m_model, DirVariant::Library);
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));

    m_text = controls.Control<QPlainTextEdit>(IDC_COVER_TEXT);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setTabChangesFocus(true);
    // A fixed pitch, so the box's width is a number of characters.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(m_text->font());
    const int textWidth = metrics.horizontalAdvance(QString(kBoxColumns, u'0'));
    const int margins = 2 * static_cast<int>(m_text->document()->documentMargin()) + 2 * m_text->frameWidth()
                        + m_text->verticalScrollBar()->sizeHint().width() + m_text->cursorWidth() + 2;
    m_text->setFixedWidth(textWidth + margins);
    m_text->setMinimumHeight(metrics.lineSpacing() * 10);

    QLineEdit* logo = controls.Edit(IDC_LOGO, kLogoLimit);
    QLineEdit* signature = controls.Edit(IDC_SIGNATURE, kSignatureLimit);
    m_model.BindText(IDC_LOGO, &m_logoText, kLogoLimit);
    m_model.BindText(IDC_SIGNATURE, &m_signatureText, kSignatureLimit);

    auto* names = new QFormLayout;
    names->addRow(controls.Label(IDC_LOGO, logo), logo);
    names->addRow(controls.Label(IDC_SIGNATURE, signature), signature);
    logo->setMaximumWidth(metrics.averageCharWidth() * (kLogoLimit + 6));
    signature->setMaximumWidth(metrics.averageCharWidth() * (kSignatureLimit + 6));

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* ok = controls.Button(buttons, IDC_OK, QDialogButtonBox::AcceptRole);
    controls.Button(buttons, IDC_CANCEL, QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCoverTextDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(names);
    bottom->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(m_text);
    left->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buttons, 0, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    InstallControlHelp(this);
    ClickButtonsOnMnemonicAtOnce(this);
}

void CCoverTextDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
    CenterOnDesktop(this);
}

void CCoverTextDlg::OnInitDialog()
{
    m_initialised = true;
    QStringList lines;
    for (const std::string& line : m_coverLines)
        lines << kwvd::FromCp1252(line);
    m_text->setPlainText(lines.join(u'\n'));
    m_logoText = kwvd::FromCp1252(m_logo);
    m_signatureText = kwvd::FromCp1252(m_signature);
    UpdateData(m_model, this, false);
    m_text->setFocus(Qt::OtherFocusReason);
}

bool CCoverTextDlg::TakeCoverLines()
{
    m_coverLines.clear();
    std::vector<std::string> lines;
    for (const ShownLine& line : ShownLines(m_text)) {
        if (line.length > kLineLimit) {
            Prompts().MessageBox(QString::fromLatin1(kLineTooLong), {}, MB_OK | MB_ICONEXCLAMATION);
            QTextCursor cursor(m_text->document());
            cursor.setPosition(line.position);
            cursor.setPosition(line.position + line.length, QTextCursor::KeepAnchor);
            m_text->setTextCursor(cursor);
            m_text->ensureCursorVisible();
            m_text->setFocus(Qt::OtherFocusReason);
            return false;
        }
        lines.push_back(kwvd::ToCp1252(line.text));
    }
    m_coverLines = std::move(lines);
    return true;
}

void CCoverTextDlg::OnOK()
{
    if (!TakeCoverLines())
        return;
    if (!UpdateData(m_model, this, true))
        return;
    m_logo = kwvd::ToCp1252(m_logoText);
    m_signature = kwvd::ToCp1252(m_signatureText);
    accept();
}

void RegisterCoverTextDlgStrings()
{
    StringTable::Add(kCoverTexts);
}
