#include "platform/app/PictureVerdicts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cstdio>
#include <utility>

namespace {

// The first line; a store of another form is not read.
constexpr char kHeader[] = "kwvd picture verdicts 1";

QString Key(const QString& file, int side)
{
    return QString::number(side) + u'\t' + file;
}

bool Identity(const QString& file, qint64* bytes, qint64* changedNs)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *bytes = qint64(info.st_size);
    *changedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

} // namespace

PictureVerdicts::PictureVerdicts(QString store) : m_store(std::move(store)) {}

// Where the user's cache folder is, asked each time: a test, or a program
// that points the variable elsewhere, gets the store of that folder.
PictureVerdicts& PictureVerdicts::Program()
{
    static PictureVerdicts verdicts{QString()};
    const QString store = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                          + QStringLiteral("/kwvd/picture-verdicts");
    if (verdicts.m_store != store)
        verdicts = PictureVerdicts(store);
    return verdicts;
}

// A line: verdict (0 or 1), side, size in bytes, time of change in
// nanoseconds, then the file's path to the end of the line.
void PictureVerdicts::Load()
{
    m_loaded = true;
    QFile in(m_store);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = in.readAll().split('\n');
    if (lines.isEmpty() || lines.front() != kHeader)
        return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 5 || (fields[0] != "0" && fields[0] != "1"))
            continue;
        bool sideOk = false;
        bool bytesOk = false;
        bool changedOk = false;
        const int side = fields[1].toInt(&sideOk);
        Verdict verdict{fields[2].toLongLong(&bytesOk), fields[3].toLongLong(&changedOk), fields[0] == "1"};
        const QString file = QFile::decodeName(fields[4]);
        if (sideOk && bytesOk && changedOk && side > 0 && QFileInfo(file).isAbsolute())
            m_verdicts.insert(Key(file, side), verdict);
    }
}

bool PictureVerdicts::Current(const QString& file, const Verdict& verdict) const
{
    qint64 bytes = 0;
    qint64 changedNs = 0;
    return Identity(file, &bytes, &changedNs) && bytes == verdict.bytes && changedNs == verdict.changedNs;
}

std::optional<bool> PictureVerdicts::Find(const QString& file, int side)
{
    if (!m_loaded)
        Load();
    const auto found = m_verdicts.constFind(Key(file, side));
    if (found == m_verdicts.constEnd() || !Current(file, *found))
        return std::nullopt;
    return found->pale;
}

void PictureVerdicts::Keep(const QString& file, int side, bool pale)
{
    if (!m_loaded)
        Load();
    Verdict verdict{0, 0, pale};
    // A path the line form cannot hold is judged at every start.
    if (m_store.isEmpty() || !QFileInfo(file).isAbsolute() || file.contains(u'\n')
        || !Identity(file, &verdict.bytes, &verdict.changedNs))
        return;
    m_verdicts.insert(Key(file, side), verdict);
    QByteArray text = QByteArray(kHeader) + '\n';
    for (auto it = m_verdicts.begin(); it != m_verdicts.end();) {
        const qsizetype tab = it.key().indexOf(u'\t');
        const QString path = it.key().mid(tab + 1);
        if (!Current(path, *it)) {
            it = m_verdicts.erase(it);
            continue;
        }
        text += (it->pale ? "1\t" : "0\t") + it.key().left(tab).toLatin1() + '\t' + QByteArray::number(it->bytes) + '\t'
                + QByteArray::number(it->changedNs) + '\t' + QFile::encodeName(path) + '\n';
        ++it;
    }
    // Written beside and renamed over the store: a reader never meets half
    // a store. A cache needs no flush to the disk.
    QDir().mkpath(QFileInfo(m_store).path());
    const QString written = m_store + QStringLiteral(".new-") + QString::number(QCoreApplication::applicationPid());
    QFile out(written);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() || !out.flush()) {
        out.remove();
        return;
    }
    out.close();
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(m_store).constData()) != 0)
        QFile::remove(written);
}
