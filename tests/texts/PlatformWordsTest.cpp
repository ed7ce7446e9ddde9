/*
 * Scans the string literals of the C++ files below VT_SOURCE_DIR and fails for each match of a
 * table of regular expressions. A file's text goes through SourceLiterals::read, which joins and
 * decodes its literals; hits() then applies every rule to each text, and Literal::lineAt turns a
 * match's offset back into a source line. Exact pairs of file and text listed in allowed() are
 * passed over. The first two tests pin the literal reader and the rules on small inputs, so that a
 * failure of the scan can be traced to the sources themselves.
 */
#include "SourceLiterals.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Words of another desktop system that have no place in what a Linux user reads.
struct Rule {
    // The label used in failure messages and expected lists; matching goes by the pattern alone.
    const char* word;
    std::regex pattern;
};

// Case matters for "Mac" and "Finder" alone among the word rules. The word boundaries keep
// "Macro", "Pathfinder" and "macOSVersion" out, and the key rules need a following "-click",
// "-drag", " key" or "+", so "Command line" and "Options" do not match.
const std::vector<Rule>& rules()
{
    // Static, so the expressions are compiled once and not again for each literal scanned.
    static const std::vector<Rule> all{
        {"Audio Unit", std::regex(R"(\baudio\s+units?\b)", std::regex::icase)},
        {"macOS", std::regex(R"(\bmac\s?os\b)", std::regex::icase)},
        {"Mac", std::regex(R"(\bMacs?\b)")},
        {"Finder", std::regex(R"(\bFinder\b)")},
        {"AirDrop", std::regex(R"(\bair\s?drop)", std::regex::icase)},
        {"Option key", std::regex(R"(\boption(-click|-drag|\s+key|\+))", std::regex::icase)},
        {"Command key", std::regex(R"(\b(command|cmd)(-click|-drag|\s+key|\+))", std::regex::icase)},
        {"\u2318", std::regex("\u2318")},
        {"\u2325", std::regex("\u2325")},
        {"\u2303", std::regex("\u2303")},
    };
    return all;
}

struct Hit {
    std::string word;
    // Counted in bytes of the decoded, joined text, not of the source file; lineAt() expects the
    // same measure.
    std::size_t offset;
    bool operator==(const Hit&) const = default;
};

// Results are grouped by rule, in table order, not by position in the text. Matches of one rule do
// not overlap, but different rules may match the same characters: "Mac OS X" gives both "macOS"
// and "Mac".
std::vector<Hit> hits(const std::string& text)
{
    std::vector<Hit> found;
    for (const Rule& rule : rules()) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), rule.pattern); it != std::sregex_iterator(); ++it)
            found.push_back({rule.word, std::size_t(it->position())});
    }
    return found;
}

// Stored values that keep the words of the design, so that projects, settings and caches written
// with them read the same: one literal in one file (relative to src/) each. None carries such a
// word today; the stored names spell them without a space ("AudioUnitCache", "au-offline-v1").
const std::set<std::pair<std::string, std::string>>& allowed()
{
    static const std::set<std::pair<std::string, std::string>> all;
    return all;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<SourceLiterals::Literal> literals(const std::string& source)
{
    return SourceLiterals::read(source);
}

// Keeps the line of the first piece. Taking front() is sound because the lexer records a piece
// whenever it opens a literal, even an empty one.
std::vector<std::pair<int, std::string>> linesAndTexts(const std::string& source)
{
    std::vector<std::pair<int, std::string>> result;
    for (const SourceLiterals::Literal& literal : literals(source))
        result.emplace_back(literal.pieces.front().second, literal.text);
    return result;
}

TEST(SourceLiterals, ReadsTheTextsTheCompilerSees)
{
    using Texts = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* name;
        const char* source;
        Texts texts;
    };
    const std::vector<Case> cases{
        {"comments are not texts", "// \"Audio Unit\"\nint a; /* \"Finder\"\n \"x\" */ f(\"y\");", {{3, "y"}}},
        {"include names are skipped, defines are read",
         "#include \"import/AirDrop.h\"\n  #  include <a\"b>\n#define T \"v\"\n", {{3, "v"}}},
        {"adjacent literals join at the first line", "f(\"Audio \" // note\n  \"Unit\", \"z\");",
         {{1, "Audio Unit"}, {2, "z"}}},
        {"macro names between literals part them", "QStringLiteral(\"a\") QStringLiteral(\"b\")", {{1, "a"}, {1, "b"}}},
        {"raw strings keep quotes and lines", "auto s = R\"x(a \"b\" )\"\nc)x\"; \"d\"", {{1, "a \"b\" )\"\nc"}, {2, "d"}}},
        {"prefixed literals", "u8\"p\" u\"q\"; L\"r\"; u8R\"(s)\"", {{1, "pq"}, {1, "r"}, {1, "s"}}},
        {"character literals and digit separators", "c = '\"'; d = u8'\\''; n = 1'000'000; e = 1e+5; \"t\"",
         {{1, "t"}}},
        {"escapes decode to UTF-8", "\"\\u2318K \\\"q\\\" \\xE2\\x80\\x98 \\101\\\\\"",
         {{1, "\u2318K \"q\" \u2018 A\\"}}},
        {"a continued line", "\"one \\\ntwo\" \"three\"", {{1, "one twothree"}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(linesAndTexts(each.source), each.texts);
    }

    // The line of a match is the line of the piece it starts in.
    const auto joined = literals("x(\"first \"\n\n  \"Finder\");");
    // Fatal, because front() below needs an element.
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined.front().lineAt(joined.front().text.find("Finder")), 3);
    EXPECT_EQ(joined.front().lineAt(0), 1);
}

TEST(PlatformWords, FindsTheWordsOfAnotherSystemOnly)
{
    // Words are listed once per match, so a text that names the same thing twice expects its label
    // twice.
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases{
        {"Use at most 16 Audio Unit slots in one rack.", {"Audio Unit"}},
        {"stereo Audio Units, audio  units", {"Audio Unit", "Audio Unit"}},
        {"Person cutout \u00b7 macOS", {"macOS"}},
        {"Works on Mac OS X", {"macOS", "Mac"}},
        {"Send it to this Mac.", {"Mac"}},
        {"Show in Finder", {"Finder"}},
        {"From iPhone / AirDrop\u2026", {"AirDrop"}},
        {"Option-click an edge", {"Option key"}},
        {"Hold the Option key, or Cmd+Z", {"Option key", "Command key"}},
        {"Undo \u00b7 \u2318Z, \u2325\u2303", {"\u2318", "\u2325", "\u2303"}},
        // The words of this platform, and lookalikes that are not those words.
        {"Audio plug-in \u2018Echo\u2019 failed. Alt-click, Ctrl+Z, file manager, this computer.", {}},
        {"Options for %1", {}},
        {"Machine, Macro, macOSVersion", {}},
        {"AudioUnitCache", {}},
        {"Pathfinder", {}},
        {"Command line", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        std::vector<std::string> words;
        for (const Hit& hit : hits(each.text))
            words.push_back(hit.word);
        std::vector<std::string> expected = each.words;
        // Both sides are sorted because hits() follows the order of the rules, while the cases
        // list words as they are read.
        std::sort(words.begin(), words.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(words, expected);
    }
}

// Every text in src/ that a user may read uses the words of this platform.
TEST(PlatformWords, TextsInTheSourcesUseTheWordsOfThisPlatform)
{
    const fs::path root(VT_SOURCE_DIR);
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file()
            && (extension == ".cpp" || extension == ".h" || extension == ".hpp" || extension == ".cc"))
            files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting keeps the failures in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    // Without this, a root holding no source files would let the test pass with nothing checked.
    ASSERT_FALSE(files.empty());

    for (const fs::path& file : files) {
        // Forward slashes and a path relative to the root, the form in which allowed() names its
        // files.
        const std::string relative = fs::relative(file, root).generic_string();
        for (const SourceLiterals::Literal& literal : literals(readFile(file))) {
            // The whole decoded text must be equal, so an allowed literal that is edited or joined
            // to a neighbour is checked again.
            if (allowed().contains({relative, literal.text}))
                continue;
            // ADD_FAILURE does not end the test, so one run reports every hit in all the files.
            for (const Hit& hit : hits(literal.text))
                ADD_FAILURE() << "src/" << relative << ":" << literal.lineAt(hit.offset) << ": \"" << hit.word
                              << "\" in \"" << literal.text << "\"";
        }
    }
}

} // namespace
