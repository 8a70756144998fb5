#include "platform/ui/qt/LazyIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <optional>
#include <utility>

namespace {

class LazyIconEngine : public QIconEngine
{
public:
    LazyIconEngine(std::function<QIcon()> make, LazyIconNull null) : m_make(std::move(make)), m_null(null) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Made().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Made().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Made().availableSizes(mode, state);
    }
    QString iconName() override { return Made().name(); }
    bool isNull() override { return m_null == LazyIconNull::Never ? false : Made().isNull(); }
    QString key() const override { return QStringLiteral("KWVDLazyIcon"); }
    QIconEngine* clone() const override
    {
        auto* copy = new LazyIconEngine(m_make, m_null);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    const QIcon& Made()
    {
        if (!m_icon)
            m_icon = m_make ? m_make() : QIcon();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    LazyIconNull m_null;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon LazyIcon(std::function<QIcon()> make, LazyIconNull null)
{
    return QIcon(new LazyIconEngine(std::move(make), null));
}
