#include "platform/ui/FileKinds.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

TEST(FileKinds, OwnExtensionsAreNamedWhateverTheirCase)
{
    struct Case
    {
        const char* suffix;
        const char* name; // empty: not one of ours
    };
    const Case cases[] = {
        {"wvd", "KWVD Document"},
        {"WVD", "KWVD Document"},
        {"jvx", "WVD Export File"},
        {"JVX", "WVD Export File"},
        {"fef", "Font Exchange File"},
        {"xdr", "Schema File"},
        {"DIR", "Directory File"},
        {"raw_splf", "Raw Spooled File Data"},
        {"txt", ""},
        {"", ""},
        {"wvdx", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnFileKindName(QString::fromLatin1(c.suffix)).toStdString(), c.name) << c.suffix;
}

// The desktop names an installed document as the choosers do.
TEST(FileKinds, TheInstalledMimeTypesCarryTheSameNames)
{
    QFile file(QStringLiteral(KWVD_SOURCE_DIR "/packaging/desktop/kwvd-wvd.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString comment;
    int globs = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("comment")) {
            comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("glob")) {
            const QString pattern = xml.attributes().value(QLatin1String("pattern")).toString();
            ASSERT_TRUE(pattern.startsWith(QLatin1String("*."))) << pattern.toStdString();
            EXPECT_EQ(comment.toStdString(), OwnFileKindName(pattern.mid(2)).toStdString()) << pattern.toStdString();
            ++globs;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(globs, 0) << "no file type in the package";
}

} // namespace
