#include "faxclient/FaxMember.h"

#include "faxclient/FaxMemberImage.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/Oem850.h"

#include <QFontMetrics>
#include <QPainter>

KWVD_IMPLEMENT_DYNAMIC(CFaxMember, CObject)
KWVD_IMPLEMENT_SERIAL(CFaxMbrText, CFaxMember, VERSIONABLE_SCHEMA | 1)
KWVD_IMPLEMENT_SERIAL(CFaxMbrTxtCtl, CFaxMember, VERSIONABLE_SCHEMA | 1)

CFaxMember::~CFaxMember() = default;

void CFaxMember::DrawText(FaxDrawContext& context, const std::string& text)
{
    if (!context.painter)
        return;
    const QString shown = kwvd::FromCp1252(text);
    const QFontMetrics metrics = context.painter->fontMetrics();
    if (context.cellWidth <= 0) {
        context.painter->drawText(QPoint(context.position.x(), context.position.y() + metrics.ascent()), shown);
        context.position.rx() += metrics.horizontalAdvance(shown);
        return;
    }
    const bool opaque = context.painter->backgroundMode() == Qt::OpaqueMode;
    for (const QChar character : shown) {
        const QRect cell(context.position.x(), context.position.y(), context.cellWidth, metrics.height());
        if (opaque)
            context.painter->fillRect(cell, context.painter->background());
        context.painter->drawText(cell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, QString(character));
        context.position.rx() += context.cellWidth;
    }
}

CFaxMbrText::CFaxMbrText(const std::string& token, int line, WORD flags)
    : CFaxMember(kwvd::Oem850ToCp1252(token), line, flags)
{}

void RegisterFaxMemberClasses()
{
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CFaxMember));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CFaxMbrText));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CFaxMbrTxtCtl));
    RegisterRuntimeClass(KWVD_RUNTIME_CLASS(CFaxMbrImage));
}
