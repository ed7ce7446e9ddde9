/*
 * Feeds the cube table parser many damaged copies of one good file and checks the tables that
 * still come out. The copies are cut short, have flipped bits, or have single tokens replaced by
 * extreme numbers. Each table that parses must have data of the right size and survive being
 * stored and read back.
 */
#include "model/VideoCubeLUT.h"

#include "support/DamagedInput.h"

#include <gtest/gtest.h>

namespace {

// The header has a comment, a title and a domain, so damage can land on each kind of line.
QByteArray goodCube()
{
    QByteArray text = "# graded by hand\nTITLE \"Night Drive\"\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\nLUT_3D_SIZE 3\n";
    // The first column changes fastest: row 5 gives 5 % 3 * 0.5 = 1 and 5 / 3 % 3 * 0.5 = 0.5. The
    // third is fixed and written as 1e0 to bring in exponent notation.
    for (int i = 0; i < 27; ++i)
        text += QByteArray::number(i % 3 * 0.5) + ' ' + QByteArray::number(i / 3 % 3 * 0.5) + " 1e0\n";
    return text;
}

// Each token of the text in turn replaced by each of a few extreme or malformed numbers.
QList<QByteArray> extremeTokens(const QByteArray& text)
{
    const QByteArray standIns[] = {"",           "0",    "-1",    "2147483647", "-2147483648", "9223372036854775808",
                                   "1e999",      "-1e999", "1e-400", "4.9e-324",  "nan",         "-inf",
                                   "0x10",       "1.",   ".",     "--1",        "65",          "\"",
                                   "LUT_3D_SIZE"};
    QList<QByteArray> out;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QList<QByteArray> tokens = lines[line].split(' ');
        for (qsizetype token = 0; token < tokens.size(); ++token) {
            for (const QByteArray& standIn : standIns) {
                QList<QByteArray> changedTokens = tokens;
                changedTokens[token] = standIn;
                QList<QByteArray> changedLines = lines;
                changedLines[line] = changedTokens.join(' ');
                out.append(changedLines.join('\n'));
            }
        }
    }
    return out;
}

} // namespace

TEST(DamagedCubeFile, EveryDamagedCopyParsesOrIsRefusedWithASentence)
{
    const QByteArray good = goodCube();
    ASSERT_EQ(VideoCubeLUT::parse(good).dimension(), 3);
    QList<QByteArray> copies = DamagedInput::truncations(good, 400) + DamagedInput::flippedBits(good, 1000) + extremeTokens(good);
    // One row more than the 64 * 64 * 64 = 262144 that the header declares.
    copies.append("LUT_3D_SIZE 64\n" + QByteArray("0 0 0\n").repeated(64 * 64 * 64 + 1));
    // One byte over the size limit, and all of it a single comment line.
    copies.append(QByteArray(VideoCubeLUT::maximumFileBytes + 1, '#'));
    const auto outcome = DamagedInput::readEach(copies, [](const QByteArray& bytes) {
        const VideoCubeLUT table = VideoCubeLUT::parse(bytes);
        const qsizetype dimension = table.dimension();
        // Each entry takes 16 bytes, so a table of dimension 3 has 27 * 16 = 432.
        EXPECT_EQ(table.cubeData().size(), dimension * dimension * dimension * 16);
        // The stored form reads back as the same table.
        EXPECT_EQ(StoredJson::fromJson<VideoCubeLUT>(StoredJson::toJson(table)), table);
    });
    // Both counts must be above zero. If all copies were refused the checks in the callback would
    // never run, and if none were, the damage would be too mild to test refusal.
    EXPECT_GT(outcome.accepted, 0);
    EXPECT_GT(outcome.refused, 0);
}
