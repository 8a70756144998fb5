#pragma once
// Verdicts on theme pictures kept from one start to the next: whether the
// file a theme draws a command's picture from looks disabled at a side.
// Judging draws the file (read, decoded, every pixel weighed), and most of
// a theme's pictures are judged pale and never shown; a later start that
// finds the same file (its path, size and time of change) takes the verdict
// instead. The store is a small text file; one that is missing, damaged or
// of another form is judged afresh and written again.

#include <QHash>
#include <QString>

#include <optional>

class PictureVerdicts
{
public:
    // Kept in `store`; nothing is read before the first question.
    explicit PictureVerdicts(QString store);

    // The verdict kept on `file` at `side` pixels, while the file is as it
    // was judged.
    std::optional<bool> Find(const QString& file, int side);

    // Keeps the verdict, and writes the store again without the verdicts on
    // files that are gone or changed. A store that cannot be written costs
    // only the judging at the next start.
    void Keep(const QString& file, int side, bool pale);

    // The program's store, in the user's cache folder.
    static PictureVerdicts& Program();

private:
    struct Verdict
    {
        qint64 bytes = 0;
        qint64 changedNs = 0;
        bool pale = false;
    };
    void Load();
    bool Current(const QString& file, const Verdict& verdict) const;

    QString m_store;
    bool m_loaded = false;
    QHash<QString, Verdict> m_verdicts; // by side and file, "16\t/path"
};
