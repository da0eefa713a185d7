/*
 * Checks that SequentialItemReader splits comma-separated items and drops a leading UTF-8
 * byte-order mark. It also checks that a buffer with no mark whose bytes are not valid UTF-8 is
 * read one byte per character. Finally, an auto-load file that names a folder with characters
 * outside that single-byte set keeps its full path.
 */
#include "common/sequential_input.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

// Folder path built from characters that the single-byte reading in the second half of the test
// cannot hold.
const QString kOmegaFolder = QStringLiteral("C:\\Daten\\") + QChar(0x3A9) + QStringLiteral("\\") +
                             QChar(0x6587) + QChar(0x4EF6) + QStringLiteral("\\");

class TextFiles : public ProgramFolderTest {};

TEST_F(TextFiles, ItemReaderSkipsTheMarkAndReadsItemsInTheFilesForm) {
    const QByteArray utf8 = QByteArray("\xEF\xBB\xBF") + ("\"" + kOmegaFolder + "\",AAPL\r\n").toUtf8();
    SequentialItemReader reader(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    std::string_view item;
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(reader.text(item), kOmegaFolder);
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(reader.text(item), "AAPL");

    // No mark and bytes that are not valid UTF-8: each byte becomes one character, with 0x80 read
    // as U+20AC and 0xE4 as U+00E4.
    const QByteArray single("\x80,\xe4");
    SequentialItemReader singleReader(
        std::string_view(single.constData(), static_cast<size_t>(single.size())));
    ASSERT_TRUE(singleReader.next(item));
    EXPECT_EQ(singleReader.text(item), QString(QChar(0x20AC)));
    ASSERT_TRUE(singleReader.next(item));
    EXPECT_EQ(singleReader.text(item), QStringLiteral("\u00e4"));

    // An auto-load file naming a folder outside the single-byte set keeps its path.
    const QString autoLoad = file("AutoLoad.txt");
    ASSERT_TRUE(platform::writeLinesAtomic(autoLoad, {autoLoadProfileLine(kOmegaFolder + "p.csv")}));
    EXPECT_EQ(lastItemOfFile(autoLoad), kOmegaFolder + "p.csv");
}

} // namespace
