#include "designer/shell/ToolbarPictures.h"

#include "designer/commands/CommandIds.h"
#include "platform/ui/qt/LazyIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The colours of both sets; the low-colour set keeps to the 16-colour
// palette, so the pictures stay readable on a shallow screen.
struct Palette
{
    QColor ink, paper, blue, green, yellow, red, grey, teal, brown, pink;
};

const Palette kHighColour{QColor(40, 40, 48),   QColor(255, 255, 255), QColor(40, 96, 192),   QColor(48, 150, 64),
                          QColor(240, 196, 48), QColor(204, 48, 40),   QColor(150, 150, 160), QColor(0, 140, 150),
                          QColor(150, 100, 50), QColor(240, 150, 170)};
const Palette kLowColour{QColor(0, 0, 0),     QColor(255, 255, 255), QColor(0, 0, 128),     QColor(0, 128, 0),
                         QColor(255, 255, 0), QColor(128, 0, 0),     QColor(128, 128, 128), QColor(0, 128, 128),
                         QColor(128, 128, 0), QColor(255, 0, 255)};

// One drawing on the 16 by 16 square, in the set's colours.
class Picture
{
public:
    Picture(QPainter& painter, bool highColour)
        : p(painter), c(highColour ? kHighColour : kLowColour), m_shaded(highColour)
    {
        p.setRenderHint(QPainter::Antialiasing, highColour);
    }

    // A fill of the colour: shaded from light at the top in the high-colour
    // set, flat in the other.
    QBrush Fill(const QColor& colour, const QRectF& area) const
    {
        if (!m_shaded)
            return colour;
        QLinearGradient gradient(area.topLeft(), area.bottomLeft());
        gradient.setColorAt(0, colour.lighter(150));
        gradient.setColorAt(1, colour);
        return gradient;
    }

    void Shape(const QPainterPath& path, const QColor& colour, const QColor& outline = QColor())
    {
        p.setPen(QPen(outline.isValid() ? outline : c.ink, 1));
        p.setBrush(Fill(colour, path.boundingRect()));
        p.drawPath(path);
    }

    void Box(const QRectF& r, const QColor& colour, const QColor& outline = QColor())
    {
        QPainterPath path;
        path.addRect(r);
        Shape(path, colour, outline);
    }

    void Line(QPointF a, QPointF b, const QColor& colour, qreal width = 1)
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
    }

    // A sheet of paper with its top right corner folded.
    void Page(const QRectF& r)
    {
        QPainterPath sheet;
        sheet.moveTo(r.left(), r.top());
        sheet.lineTo(r.right() - 3, r.top());
        sheet.lineTo(r.right(), r.top() + 3);
        sheet.lineTo(r.right(), r.bottom());
        sheet.lineTo(r.left(), r.bottom());
        sheet.closeSubpath();
        p.setPen(QPen(c.ink, 1));
        p.setBrush(c.paper);
        p.drawPath(sheet);
        Line({r.right() - 3, r.top()}, {r.right() - 3, r.top() + 3}, c.ink);
        Line({r.right() - 3, r.top() + 3}, {r.right(), r.top() + 3}, c.ink);
    }

    // Lines of print on a page, left at x.
    void Print(qreal x, qreal y, qreal width, int count, const QColor& colour, qreal step = 2)
    {
        for (int i = 0; i < count; ++i)
            Line({x, y + i * step}, {x + width - (i % 2 == 1 ? 2 : 0), y + i * step}, colour);
    }

    // A solid arrow along the x axis, from x0 to x1 at height y.
    void Arrow(qreal x0, qreal x1, qreal y, const QColor& colour)
    {
        const qreal dir = x1 > x0 ? 1 : -1;
        QPainterPath path;
        path.moveTo(x0, y - 1.5);
        path.lineTo(x1 - dir * 4, y - 1.5);
        path.lineTo(x1 - dir * 4, y - 4.5);
        path.lineTo(x1, y);
        path.lineTo(x1 - dir * 4, y + 4.5);
        path.lineTo(x1 - dir * 4, y + 1.5);
        path.lineTo(x0, y + 1.5);
        path.closeSubpath();
        Shape(path, colour);
    }

    // The help sign: a round badge with a question mark made of an arc and
    // a dot.
    void HelpBadge(const QRectF& r)
    {
        QPainterPath badge;
        badge.addEllipse(r);
        Shape(badge, c.blue);
        const qreal u = r.width() / 12;
        QPainterPath hook;
        hook.arcMoveTo(QRectF(r.left() + 3.5 * u, r.top() + 2 * u, 5 * u, 4.5 * u), 160);
        hook.arcTo(QRectF(r.left() + 3.5 * u, r.top() + 2 * u, 5 * u, 4.5 * u), 160, -250);
        hook.lineTo(r.left() + 6 * u, r.top() + 7.5 * u);
        p.setPen(QPen(c.paper, qMax<qreal>(1.2, 1.6 * u), Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(c.paper);
        p.drawEllipse(QPointF(r.left() + 6 * u, r.top() + 9.6 * u), 0.9 * u + 0.3, 0.9 * u + 0.3);
    }

    // The mouse pointer, its tip at (x, y).
    void Pointer(qreal x, qreal y, qreal scale = 1)
    {
        QPainterPath arrow;
        arrow.moveTo(x, y);
        arrow.lineTo(x, y + 11 * scale);
        arrow.lineTo(x + 3 * scale, y + 8 * scale);
        arrow.lineTo(x + 5 * scale, y + 12 * scale);
        arrow.lineTo(x + 7 * scale, y + 11 * scale);
        arrow.lineTo(x + 5 * scale, y + 7.5 * scale);
        arrow.lineTo(x + 8.5 * scale, y + 7.5 * scale);
        arrow.closeSubpath();
        p.setPen(QPen(c.ink, 1));
        p.setBrush(c.paper);
        p.drawPath(arrow);
    }

    // A window with a title bar; the two panes below it, the chosen ones
    // showing their content.
    void Panes(bool input, bool output)
    {
        Box(QRectF(0.5, 1.5, 15, 13), c.paper);
        p.fillRect(QRectF(1, 2, 14, 2.5), c.blue);
        Line({8, 4.5}, {8, 14}, c.ink);
        if (input) {
            for (int i = 0; i < 4; ++i)
                p.fillRect(QRectF(1.5, 5.5 + i * 2.2, 6, 1.1), i % 2 == 0 ? c.green : c.paper);
        } else {
            p.fillRect(QRectF(1.5, 5, 6, 8.5), c.grey);
        }
        if (output) {
            Print(9.5, 6, 4.5, 4, c.ink);
        } else {
            p.fillRect(QRectF(8.5, 5, 6, 8.5), c.grey);
        }
    }

    QPainter& p;
    const Palette& c;

private:
    bool m_shaded;
};

bool Draw(Picture& d, UINT command)
{
    const Palette& c = d.c;
    QPainter& p = d.p;
    switch (command) {
    // The standard commands, when no theme has them.
    case ID_FILE_NEW: {
        d.Page(QRectF(2.5, 1.5, 10, 13));
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 == 0 ? 4 : 1.6;
            const qreal angle = i * M_PI / 5 - M_PI / 2;
            const QPointF point(12 + radius * std::cos(angle), 4 + radius * std::sin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        d.Shape(star, c.yellow, c.brown);
        return true;
    }
    case ID_FILE_OPEN: {
        QPainterPath back;
        back.moveTo(0.5, 3.5);
        back.lineTo(5.5, 3.5);
        back.lineTo(7, 5);
        back.lineTo(13.5, 5);
        back.lineTo(13.5, 13.5);
        back.lineTo(0.5, 13.5);
        back.closeSubpath();
        d.Shape(back, c.brown);
        QPainterPath flap;
        flap.moveTo(3, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13.5, 13.5);
        flap.lineTo(0.5, 13.5);
        flap.closeSubpath();
        d.Shape(flap, c.yellow);
        return true;
    }
    case ID_FILE_SAVE:
        d.Box(QRectF(1.5, 1.5, 13, 13), c.blue);
        d.Box(QRectF(4, 1.5, 8, 5), c.paper);
        d.Box(QRectF(4.5, 9.5, 7, 5), c.grey);
        p.fillRect(QRectF(9, 2.5, 2, 3), c.blue);
        return true;
    case ID_FILE_EXPORT_WVD:
        d.Page(QRectF(1.5, 1.5, 9, 13));
        d.Print(3.5, 5, 5, 4, c.blue);
        d.Arrow(7, 15.5, 10.5, c.green);
        return true;
    case ID_EDIT_CUT: {
        p.setBrush(Qt::NoBrush);
        d.Line({5, 1}, {10.5, 10}, c.grey, 1.6);
        d.Line({11, 1}, {5.5, 10}, c.grey, 1.6);
        p.setPen(QPen(c.red, 1.6));
        p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        return true;
    }
    case ID_EDIT_COPY:
        d.Page(QRectF(1.5, 1.5, 8, 10));
        d.Print(3, 5, 4, 3, c.blue);
        d.Page(QRectF(6.5, 4.5, 8, 10));
        d.Print(8, 8, 4, 3, c.blue);
        return true;
    case ID_EDIT_PASTE:
        d.Box(QRectF(1.5, 2.5, 11, 12), c.brown);
        d.Box(QRectF(4.5, 1, 5, 3), c.grey);
        d.Page(QRectF(6.5, 6.5, 8, 9));
        d.Print(8, 10, 4, 2, c.blue);
        return true;
    case ID_VIEW_PREV_PAGE:
    case ID_VIEW_NEXT_PAGE:
        d.Page(QRectF(3.5, 1.5, 9, 13));
        d.Print(5, 4, 5, 2, c.grey);
        if (command == ID_VIEW_PREV_PAGE)
            d.Arrow(14, 1, 10.5, c.teal);
        else
            d.Arrow(2, 15, 10.5, c.teal);
        return true;
    case ID_FILE_PRINT:
        d.Page(QRectF(4.5, 0.5, 7, 6));
        d.Box(QRectF(0.5, 6.5, 15, 6), c.grey);
        d.Box(QRectF(3.5, 10.5, 9, 5), c.paper);
        d.Print(5, 12.5, 6, 2, c.blue);
        p.fillRect(QRectF(12, 8, 2, 1.5), c.green);
        return true;
    case ID_HELP:
        d.HelpBadge(QRectF(1.5, 1.5, 13, 13));
        return true;
    case ID_CONTEXT_HELP:
        d.Pointer(1.5, 1.5, 0.95);
        d.HelpBadge(QRectF(7.5, 6.5, 8, 8));
        return true;
    // The panes and the explorer.
    case ID_VIEW_INPUT_PANE:
        d.Panes(true, false);
        return true;
    case ID_VIEW_BOTH_PANES:
        d.Panes(true, true);
        return true;
    case ID_VIEW_OUTPUT_PANE:
        d.Panes(false, true);
        return true;
    case ID_VIEW_EXPLORER:
        d.Line({3, 4}, {3, 13}, c.grey);
        d.Line({3, 8.5}, {7, 8.5}, c.grey);
        d.Line({3, 13}, {7, 13}, c.grey);
        d.Box(QRectF(0.5, 0.5, 5, 4), c.yellow);
        d.Box(QRectF(6.5, 6.5, 4, 4), c.blue);
        d.Box(QRectF(6.5, 11, 4, 4), c.green);
        d.Line({12, 8.5}, {15.5, 8.5}, c.ink);
        d.Line({12, 13}, {15.5, 13}, c.ink);
        return true;
    // The element tools: each shows what it lays on the form.
    case ID_TOOL_SELECT:
        d.Pointer(4.5, 1.5, 1.1);
        return true;
    case ID_TOOL_SPOOLED_FILE:
        d.Box(QRectF(1.5, 0.5, 13, 15), c.paper);
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(4, 2 + i * 3.5, 8, 1.8), c.green);
        for (int i = 0; i < 5; ++i) {
            p.fillRect(QRectF(2.2, 1.5 + i * 3, 1, 1), c.grey);
            p.fillRect(QRectF(13, 1.5 + i * 3, 1, 1), c.grey);
        }
        return true;
    case ID_TOOL_ERASER: {
        QPainterPath block;
        block.moveTo(1.5, 10.5);
        block.lineTo(8.5, 3.5);
        block.lineTo(14.5, 9.5);
        block.lineTo(9.5, 14.5);
        block.lineTo(5.5, 14.5);
        block.closeSubpath();
        d.Shape(block, c.pink);
        QPainterPath tip;
        tip.moveTo(1.5, 10.5);
        tip.lineTo(5, 7);
        tip.lineTo(11, 13);
        tip.lineTo(9.5, 14.5);
        tip.lineTo(5.5, 14.5);
        tip.closeSubpath();
        d.Shape(tip, c.paper);
        return true;
    }
    case ID_TOOL_LOOP: {
        // Rows repeated: lines of print circled by a turning arrow.
        d.Print(5, 6, 6, 3, c.ink, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.blue, 1.6));
        p.drawArc(QRectF(1.5, 1.5, 13, 13), 60 * 16, 300 * 16);
        QPainterPath head;
        head.moveTo(12.5, 0.5);
        head.lineTo(13, 5.5);
        head.lineTo(8.5, 3.5);
        head.closeSubpath();
        d.Shape(head, c.blue, c.blue);
        return true;
    }
    case ID_TOOL_CONDITIONAL: {
        // A decision: the diamond of a flow chart with its two ways out.
        QPainterPath diamond;
        diamond.moveTo(8, 0.5);
        diamond.lineTo(14.5, 7);
        diamond.lineTo(8, 13.5);
        diamond.lineTo(1.5, 7);
        diamond.closeSubpath();
        d.Shape(diamond, c.yellow);
        d.Line({8, 13.5}, {8, 16}, c.green, 1.5);
        d.Line({14.5, 7}, {16, 7}, c.red, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(c.ink);
        p.drawEllipse(QPointF(8, 7), 1.4, 1.4);
        return true;
    }
    case ID_TOOL_IMAGE: {
        d.Box(QRectF(0.5, 2.5, 15, 11), c.paper);
        p.fillRect(QRectF(1, 3, 14, 10), QColor(c.teal).lighter(170));
        QPainterPath hills;
        hills.moveTo(1, 13);
        hills.lineTo(5.5, 7);
        hills.lineTo(8.5, 10.5);
        hills.lineTo(11, 8);
        hills.lineTo(15, 13);
        hills.closeSubpath();
        d.Shape(hills, c.green, c.green.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(c.yellow);
        p.drawEllipse(QPointF(11.5, 5.5), 1.6, 1.6);
        return true;
    }
    case ID_TOOL_STATIC_TEXT:
        // Fixed words on the form: a line of text with the typing caret.
        d.Box(QRectF(0.5, 3.5, 15, 9), c.paper, c.grey);
        p.fillRect(QRectF(2, 6, 3, 4), c.ink);
        p.fillRect(QRectF(6, 6, 2, 4), c.ink);
        p.fillRect(QRectF(9, 7, 3, 3), c.ink);
        d.Line({13.5, 2}, {13.5, 14}, c.blue, 1.2);
        d.Line({12, 2}, {15, 2}, c.blue, 1.2);
        d.Line({12, 14}, {15, 14}, c.blue, 1.2);
        return true;
    case ID_TOOL_EXIT_PARAMETER: {
        // A value handed to the exit program: a parameter going into a gear.
        QPainterPath gear;
        const QPointF centre(10.5, 8);
        for (int i = 0; i < 16; ++i) {
            const qreal radius = (i / 2) % 2 == 0 ? 5.2 : 3.8;
            const qreal angle = i * M_PI / 8;
            const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
            if (i == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
        gear.closeSubpath();
        gear.addEllipse(centre, 1.5, 1.5);
        d.Shape(gear, c.grey);
        d.Arrow(0, 7, 8, c.green);
        return true;
    }
    case ID_TOOL_VARIABLE: {
        // A value filled in at print time: a field with a slot in braces.
        QPainterPath braces;
        braces.moveTo(4, 2);
        braces.cubicTo(1.5, 2, 3, 8, 1, 8);
        braces.cubicTo(3, 8, 1.5, 14, 4, 14);
        braces.moveTo(12, 2);
        braces.cubicTo(14.5, 2, 13, 8, 15, 8);
        braces.cubicTo(13, 8, 14.5, 14, 12, 14);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.ink, 1.3));
        p.drawPath(braces);
        d.Box(QRectF(5, 6, 6, 4), c.yellow, c.brown);
        return true;
    }
    case ID_TOOL_ADDRESS: {
        d.Box(QRectF(0.5, 3.5, 15, 10), c.paper);
        d.Line({0.5, 3.5}, {8, 9}, c.ink);
        d.Line({15.5, 3.5}, {8, 9}, c.ink);
        p.fillRect(QRectF(11, 5, 3, 3), c.red);
        return true;
    }
    case ID_TOOL_BARCODE: {
        p.fillRect(QRectF(0, 2, 16, 12), c.paper);
        static constexpr qreal kBars[][2] = {{1, 1}, {3, 2}, {6, 1}, {8, 1}, {10, 2}, {13, 1}, {14.5, 0.8}};
        for (const auto& bar : kBars)
            p.fillRect(QRectF(bar[0], 2.5, bar[1], 11), c.ink);
        return true;
    }
    case ID_TOOL_XML_ELEMENT:
    case ID_TOOL_XML_ATTRIBUTE:
    case ID_TOOL_XML_COMMENT: {
        // The markup's angle brackets, round an element, a name with its
        // value, or a dotted note.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.teal, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(5, 3), QPointF(1, 8), QPointF(5, 13)});
        p.drawPolyline(QPolygonF{QPointF(11, 3), QPointF(15, 8), QPointF(11, 13)});
        if (command == ID_TOOL_XML_ELEMENT) {
            d.Line({9.5, 3}, {6.5, 13}, c.brown, 1.6);
        } else if (command == ID_TOOL_XML_ATTRIBUTE) {
            d.Line({6, 7}, {10, 7}, c.brown, 1.4);
            d.Line({6, 10}, {10, 10}, c.brown, 1.4);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(c.grey);
            for (const qreal x : {6.0, 8.0, 10.0})
                p.drawEllipse(QPointF(x, 8), 0.9, 0.9);
        }
        return true;
    }
    case ID_TOOL_LOCK: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.grey, 2));
        p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
        d.Line({4.5, 6}, {4.5, 8}, c.grey, 2);
        d.Line({11.5, 6}, {11.5, 8}, c.grey, 2);
        d.Box(QRectF(2.5, 7.5, 11, 8), c.yellow, c.brown);
        p.fillRect(QRectF(7.5, 10, 1.2, 3), c.ink);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

QString CommandThemeName(UINT command)
{
    switch (command) {
    case ID_FILE_NEW:
        return QStringLiteral("document-new");
    case ID_FILE_OPEN:
        return QStringLiteral("document-open");
    case ID_FILE_SAVE:
        return QStringLiteral("document-save");
    case ID_FILE_EXPORT_WVD:
        return QStringLiteral("document-send");
    case ID_EDIT_CUT:
        return QStringLiteral("edit-cut");
    case ID_EDIT_COPY:
        return QStringLiteral("edit-copy");
    case ID_EDIT_PASTE:
        return QStringLiteral("edit-paste");
    case ID_VIEW_PREV_PAGE:
        return QStringLiteral("go-previous");
    case ID_VIEW_NEXT_PAGE:
        return QStringLiteral("go-next");
    case ID_FILE_PRINT:
        return QStringLiteral("document-print");
    case ID_HELP:
        return QStringLiteral("help-contents");
    default:
        return {};
    }
}

bool DrawCommandPicture(QPainter& painter, UINT command, BOOL highColour)
{
    painter.save();
    Picture picture(painter, highColour != FALSE);
    const bool drawn = Draw(picture, command);
    painter.restore();
    return drawn;
}

namespace {

QString ChooseIconTheme()
{
    const QString named = QIcon::themeName();
    if (!named.isEmpty() && named != QLatin1String("hicolor"))
        return named;
    // A platform without a desktop looks in no folder of the system.
    QStringList folders = QIcon::themeSearchPaths();
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        const QString icons = QDir(dir).filePath(QStringLiteral("icons"));
        if (!folders.contains(icons))
            folders << icons;
    }
    QIcon::setThemeSearchPaths(folders);
    // Themes of Debian with full-colour pictures of the standard actions.
    for (const char* theme : {"Adwaita", "Tango", "gnome", "breeze"}) {
        for (const QString& folder : folders) {
            if (QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(theme) + QStringLiteral("/index.theme")))) {
                QIcon::setThemeName(QString::fromLatin1(theme));
                return QIcon::themeName();
            }
        }
    }
    return {};
}

} // namespace

QString EnsureIconTheme()
{
    static const QString theme = ChooseIconTheme();
    return theme;
}

namespace {

QIcon ResolveCommandIcon(UINT command, BOOL highColour)
{
    if (highColour) {
        const QString name = CommandThemeName(command);
        if (!name.isEmpty() && !EnsureIconTheme().isEmpty() && QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    QPixmap pixmap(kToolbarPictureSize, kToolbarPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const bool drawn = DrawCommandPicture(painter, command, highColour);
    painter.end();
    return drawn ? QIcon(pixmap) : QIcon();
}

} // namespace

// A command's picture is looked up or drawn when it is first shown: the
// frame makes an action for every command of its menus at start, and most of
// them are not seen before a menu opens.
QIcon CommandIcon(UINT command, BOOL highColour)
{
    return LazyIcon([command, highColour] { return ResolveCommandIcon(command, highColour); });
}
