/*
 * Reads C++ source in a single pass and collects the text of its string literals with the lines
 * they came from. read() runs a Lexer whose main loop picks a handler by the character at the
 * current position, and each handler moves that position past what it consumed. A literal stays
 * open while only white space, comments or further literals follow; any other token closes it
 * through token() and flush(). Escapes and raw strings append to the same open literal, so
 * adjacent pieces of different kinds join into one text.
 */
#pragma once

#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The string literals of C++ source text, for checks over the texts a program carries. Comments,
// character literals and the names of #include lines are skipped; adjacent literals join into one
// text, as the compiler joins them. Escapes are decoded to UTF-8.
namespace SourceLiterals {

struct Literal {
    std::string text;
    // Where each joined piece starts in `text`, and its line (from 1).
    std::vector<std::pair<std::size_t, int>> pieces;

    // Pieces are stored in rising order of start, so the last one starting at or before the offset
    // wins. Needs at least one piece. Inside a piece that spans several source lines, the answer
    // is the line where that piece begins.
    int lineAt(std::size_t offset) const
    {
        int line = pieces.front().second;
        for (const auto& [start, pieceLine] : pieces) {
            if (start > offset)
                break;
            line = pieceLine;
        }
        return line;
    }
};

namespace detail {

// Writes one to four bytes by the size of the code point. For 0x2318 the three-byte branch gives
// E2, 8C, 98: the top 4 bits, then two groups of 6.
inline void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

inline bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline std::uint32_t hexValue(char c)
{
    // Valid only for characters that isHex() accepts. Setting bit 0x20 lowers the letter, so 'B'
    // becomes 'b' and gives 11.
    return c <= '9' ? std::uint32_t(c - '0') : std::uint32_t((c | 0x20) - 'a' + 10);
}

// Digits count too, so run() must test for a number before it tests for an identifier.
inline bool isIdentifier(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

class Lexer {
public:
    explicit Lexer(std::string_view source)
        : s(source)
    {
    }

    // Call once: the result is moved out of the lexer. The order of the tests matters, as comments
    // must be recognised before a lone '/' is taken for a token.
    std::vector<Literal> run()
    {
        while (i < s.size()) {
            const char c = s[i];
            if (c == '\n') {
                ++line;
                ++i;
                lineStart = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                // White space neither closes an open literal nor clears lineStart, so an indented
                // '#' still begins a directive.
                ++i;
            } else if (c == '/' && next() == '/') {
                skipLine();
            } else if (c == '/' && next() == '*') {
                skipBlockComment();
            } else if (c == '#' && lineStart) {
                directive();
            } else if (c == '"') {
                string();
            } else if (c == '\'') {
                token();
                skipQuoted('\'');
            } else if (c >= '0' && c <= '9') {
                token();
                number();
            } else if (isIdentifier(c)) {
                identifier();
            } else {
                token();
                ++i;
            }
        }
        // A literal at the very end of the source has no later token to close it.
        flush();
        return std::move(literals);
    }

private:
    // Gives '\0' past the end, so callers can look ahead without checking the length.
    char next(std::size_t ahead = 1) const { return i + ahead < s.size() ? s[i + ahead] : '\0'; }

    // Any token but a string literal ends the joining of adjacent literals.
    void token()
    {
        lineStart = false;
        flush();
    }

    void flush()
    {
        // The flag, not the length of the text, tells whether a literal is pending, so an empty ""
        // is kept as well.
        if (open)
            literals.push_back(std::move(current));
        current = {};
        open = false;
    }

    void skipLine()
    {
        while (i < s.size() && s[i] != '\n')
            ++i;
    }

    void skipBlockComment()
    {
        i += 2;
        while (i < s.size() && !(s[i] == '*' && next() == '/')) {
            // Lines inside the comment must be counted here, since run() never sees these
            // newlines.
            if (s[i] == '\n')
                ++line;
            ++i;
        }
        i += 2;
    }

    void directive()
    {
        // Parts a literal on an earlier line from one inside the directive.
        token();
        std::size_t j = i + 1;
        while (j < s.size() && (s[j] == ' ' || s[j] == '\t'))
            ++j;
        std::size_t end = j;
        while (end < s.size() && isIdentifier(s[end]))
            ++end;
        const std::string_view name = s.substr(j, end - j);
        if (name == "include" || name == "include_next" || name == "import") {
            skipLine(); // a file name, not a text
        } else {
            // Goes on right after the directive's name, so the "v" in #define T "v" is read like
            // any other literal.
            i = end;
        }
    }

    void skipQuoted(char quote)
    {
        ++i;
        while (i < s.size() && s[i] != quote && s[i] != '\n') {
            if (s[i] == '\\')
                ++i;
            ++i;
        }
        ++i;
    }

    void number()
    {
        // A pp-number, with digit separators and signed exponents.
        ++i;
        while (i < s.size()) {
            const char c = s[i];
            const char before = s[i - 1];
            // A quote followed by a digit or letter belongs to the number. Otherwise 1'000'000
            // would open a character literal and hide the text after it.
            if (isIdentifier(c) || c == '.' || (c == '\'' && isIdentifier(next()))
                || ((c == '+' || c == '-') && (before == 'e' || before == 'E' || before == 'p' || before == 'P')))
                ++i;
            else
                break;
        }
    }

    void identifier()
    {
        const std::size_t start = i;
        while (i < s.size() && isIdentifier(s[i]))
            ++i;
        const std::string_view word = s.substr(start, i - start);
        const bool prefix = word == "u8" || word == "u" || word == "U" || word == "L";
        const bool rawPrefix = word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
        // A prefix counts only when the quote follows at once. In QStringLiteral("a") the word is
        // an ordinary token, so it closes the literal before it.
        if (i < s.size() && s[i] == '"' && rawPrefix) {
            raw();
        } else if (i < s.size() && s[i] == '"' && prefix) {
            string();
        } else if (i < s.size() && s[i] == '\'' && prefix) {
            token();
            skipQuoted('\'');
        } else {
            token();
        }
    }

    void begin()
    {
        lineStart = false;
        if (!open) {
            current = {};
            open = true;
        }
        // Recorded before any text is added, so the piece starts at the present length: u8"p" u"q"
        // gives starts 0 and 1 in "pq".
        current.pieces.emplace_back(current.text.size(), line);
    }

    void string()
    {
        begin();
        ++i;
        while (i < s.size() && s[i] != '"' && s[i] != '\n') {
            if (s[i] == '\\')
                escape();
            else
                current.text += s[i++];
        }
        ++i;
    }

    void escape()
    {
        ++i;
        if (i >= s.size())
            return;
        const char c = s[i++];
        std::string& out = current.text;
        switch (c) {
        case 'n': out += '\n'; return;
        case 't': out += '\t'; return;
        case 'r': out += '\r'; return;
        case 'a': out += '\a'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'v': out += '\v'; return;
        // Adds nothing to the text, but the line count must still advance.
        case '\n': ++line; return; // a continued line
        case 'x': {
            std::uint32_t value = 0;
            // Takes as many hex digits as follow and keeps the low byte. These are raw bytes, so
            // \xE2\x80\x98 builds one UTF-8 character from three escapes.
            while (i < s.size() && isHex(s[i]))
                value = value * 16 + hexValue(s[i++]);
            out += char(value & 0xFF);
            return;
        }
        case 'u':
        case 'U': {
            const std::size_t digits = c == 'u' ? 4 : 8;
            std::uint32_t value = 0;
            for (std::size_t k = 0; k < digits && i < s.size() && isHex(s[i]); ++k)
                value = value * 16 + hexValue(s[i++]);
            appendUtf8(out, value);
            return;
        }
        default:
            if (c >= '0' && c <= '7') {
                std::uint32_t value = std::uint32_t(c - '0');
                // At most three octal digits in all: \101 is 1*64 + 0*8 + 1 = 65, the letter A.
                for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k)
                    value = value * 8 + std::uint32_t(s[i++] - '0');
                out += char(value & 0xFF);
            } else {
                out += c; // \" \' \\ \?
            }
        }
    }

    void raw()
    {
        begin();
        ++i;
        const std::size_t paren = s.find('(', i);
        if (paren == std::string_view::npos) {
            i = s.size();
            return;
        }
        // The delimiter between the quote and the parenthesis is part of the end mark: R"x( ends
        // only at )x", so a plain )" stays in the text.
        const std::string closing = ")" + std::string(s.substr(i, paren - i)) + "\"";
        const std::size_t close = s.find(closing, paren + 1);
        const std::size_t end = close == std::string_view::npos ? s.size() : close;
        // Characters are copied as they stand, backslashes included, and newlines are both kept
        // and counted.
        for (std::size_t k = paren + 1; k < end; ++k) {
            if (s[k] == '\n')
                ++line;
            current.text += s[k];
        }
        i = close == std::string_view::npos ? s.size() : close + closing.size();
    }

    std::string_view s;
    std::size_t i = 0;
    int line = 1;
    // True until the first token of a line; only then does '#' begin a directive.
    bool lineStart = true;
    bool open = false;
    Literal current;
    std::vector<Literal> literals;
};

} // namespace detail

// The returned texts are copies, so the source need only live until the call returns.
inline std::vector<Literal> read(std::string_view source)
{
    return detail::Lexer(source).run();
}

} // namespace SourceLiterals
