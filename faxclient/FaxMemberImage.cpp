#include "faxclient/FaxMemberImage.h"

#include "platform/app/imaging/ImagingCore.h"
#include "platform/clientaccess/hostfolders/HostFolders.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/Oem850.h"
#include "platform/framework/Paths.h"
#include "platform/ui/PromptService.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <limits>

KWVD_IMPLEMENT_SERIAL(CFaxMbrImage, CFaxMember, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr char kMsgFileNotFound[] = "File: %s not found";
constexpr char kMsgFileNotShown[] = "File: %1 cannot be shown: %2";

bool IsSafeImageName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    if (name.size() >= 2 && name.at(1) == u':')
        return false;
    for (const QString& component : name.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
        if (component == QStringLiteral(".."))
            return false;
    }
    return true;
}

QString TrimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

int ClampToInt(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

QString CFaxMbrImage::LocalImagePath(const QString& name, const QString& imageFolder)
{
    if (!IsSafeImageName(name))
        return {};
    const QString folder =
        kwvd::hostfolders::IsHostPath(imageFolder) ? kwvd::hostfolders::LocalPathOfHostPath(imageFolder) : imageFolder;
    if (folder.isEmpty())
        return {};
    return kwvd::ResolveStoredPath(name, folder);
}

CFaxMbrImage::CFaxMbrImage(const std::string& token, const QString& imageFolder, int line, WORD flags)
    : CFaxMember({}, line, flags), m_token(token), m_ownsImage(true)
{
    const QString name =
        TrimmedRight(kwvd::FromCp1252(kwvd::Oem850ToCp1252(token.substr(std::min<std::size_t>(2, token.size())))));
    const QString shownPath = imageFolder + name;
    m_text = kwvd::ToCp1252(shownPath);

    const QString local = LocalImagePath(name, imageFolder);
    ToolkitImage* image = local.isEmpty() ? nullptr : ToolkitImage::LoadFromFile(local);
    if (image && (!image->Handle() || !image->Info() || (image->InfoFlags() & kPtVectorImage))) {
        image->Destroy();
        image = nullptr;
    }
    if (!image) {
        // A file that is there but could not be read because the imaging
        // or TIFF library is missing says so, naming the library to install.
        const QString missing = !local.isEmpty() && QFileInfo(local).isFile() ? ImageFilesUnavailable() : QString();
        QString text;
        if (!missing.isEmpty()) {
            text = QString::fromLatin1(kMsgFileNotShown).arg(shownPath, missing);
        } else {
            text = QString::fromLatin1(kMsgFileNotFound);
            text.replace(QStringLiteral("%s"), shownPath);
        }
        Prompts().MessageBox(text, QStringLiteral("Error"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_image = std::shared_ptr<ToolkitImage>(image, ToolkitImage::Deleter());
    m_loaded = true;
    TakeSize();
}

CFaxMbrImage::CFaxMbrImage(const CFaxMbrImage& first, int page)
    : CFaxMember({}, 0, first.m_flags), m_image(first.m_image), m_token(first.m_token), m_loaded(first.m_loaded)
{
    if (page < PageCount())
        m_page = page;
}

int CFaxMbrImage::PageCount() const
{
    return m_image ? std::max(1, m_image->PageCount()) : 1;
}

void CFaxMbrImage::TakeSize()
{
    m_sized = true;
    const BitmapInfoHeader* info = m_image ? m_image->Info() : nullptr;
    if (!info)
        return;
    m_width = std::max(0, info->biWidth);
    double height = std::abs(static_cast<double>(info->biHeight));
    // A fax's rows are often half as high as its columns are wide; drawn at
    // the horizontal resolution, the page keeps its proportions.
    if (info->biYPelsPerMeter != 0)
        height = static_cast<double>(info->biXPelsPerMeter) / info->biYPelsPerMeter * height;
    m_height = ClampToInt(height);
}

void CFaxMbrImage::EnsureSize()
{
    if (m_sized || !m_image)
        return;
    const int current = m_image->GetPage();
    if (current != m_page)
        m_image->SetPage(m_page);
    TakeSize();
    if (current != m_page)
        m_image->SetPage(current);
}

int CFaxMbrImage::Width()
{
    EnsureSize();
    return m_width;
}

int CFaxMbrImage::ImageHeight()
{
    EnsureSize();
    return m_height;
}

int CFaxMbrImage::GetHeight()
{
    return (m_flags & kFaxInlineImages) ? ImageHeight() : 0;
}

void CFaxMbrImage::Draw(FaxDrawContext& context)
{
    if (!m_image || !(m_flags & kFaxInlineImages)) {
        DrawText(context, kwvd::Oem850ToCp1252(m_token));
        return;
    }
    if (m_image->GetPage() != m_page)
        m_image->SetPage(m_page);
    const int width = Width();
    const int height = ImageHeight();
    if (context.painter && width > 0 && height > 0) {
        const int top = context.position.y();
        const PtRect destination{0, top, width - 1, top + height - 1};
        const PtImage shown = m_image->DisplayHandle() ? m_image->DisplayHandle() : m_image->Handle();
        Imaging()->drawImage(shown, context.painter, &destination, nullptr);
    }
    context.position.ry() += height;
}
