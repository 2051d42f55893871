/*
 * Turns place names into comparable keys. NextCodePoint decodes UTF-8, keeping only the Basic
 * Multilingual Plane. AppendFolded maps each code point to a lowercase base form: Latin diacritics
 * are stripped, ligatures become two letters, and Greek and Cyrillic variant letters are merged.
 * FoldedWords splits text at separators, drops apostrophes and control characters, and turns a
 * leading saint abbreviation into "saint". FoldedKey joins those words into one key, and
 * VariantKeys adds further keys. EditDistance compares keys within a limit, and RomanizedRussian
 * spells Cyrillic in Latin letters so it can be compared with Latin names.
 */
#include "places/name_fold.h"

#include <optional>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace places {

namespace {

// The next code point of Text from i (advanced past it); U+FFFF for invalid UTF-8 or a
// code point outside the Basic Multilingual Plane, which FoldedWords drops.
char32_t NextCodePoint(std::string_view Text, std::size_t& i)
{
    // The caller must ensure i < Text.size(). For example, "é" (C3 A9) gives 3 from the lead byte,
    // then 3 << 6 | 0x29 = 0xE9.
    const auto b = static_cast<unsigned char>(Text[i++]);
    if (b < 0x80)
        return b;
    std::size_t Length = 0;
    char32_t Code = 0;
    // The lead bytes C0, C1 and anything above F4 take the last branch and give U+FFFF. A bad
    // continuation byte stops decoding with i left on it, so the next call reads that byte as a
    // new lead.
    if (b >= 0xC2 && b <= 0xDF) {
        Length = 1;
        Code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        Length = 2;
        Code = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        Length = 3;
        Code = b & 0x07;
    } else {
        return 0xFFFF;
    }
    for (std::size_t k = 0; k < Length; ++k) {
        if (i >= Text.size() || (static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80)
            return 0xFFFF;
        Code = Code << 6 | (static_cast<unsigned char>(Text[i++]) & 0x3F);
    }
    // Code points past U+FFFF are refused here, which is why every kept code point fits in one
    // char16_t of the keys.
    if (Code > 0xFFFF || (Code >= 0xD800 && Code <= 0xDFFF))
        return 0xFFFF;
    return Code;
}

// The base letters of Latin-1's letters U+00C0..U+00FF ('*' for × and ÷, kept as they
// are; 'A' for æ, 'T' for þ, 'S' for ß, as two letters each).
constexpr std::string_view Latin1Bases = "aaaaaaAceeeeiiiidnooooo*ouuuuyTSaaaaaaAceeeeiiiidnooooo*ouuuuyTy";
// ... of Latin Extended-A, U+0100..U+017F ('J' for ĳ, 'O' for œ).
constexpr std::string_view LatinABases =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiJJjjkkkllllllllllnnnnnnnnnooooooOOrrrrrrssssssssttttttuuuuuuuuuuuu"
    "wwyyyzzzzzzs";
// ... of Latin Extended Additional's pairs U+1E00..U+1E95 (capital, small).
constexpr std::string_view LatinAdditionalBases = "abbbcdddddeeeeefghhhhhiikkkllllmmmnnnnoooopprrrrsssssttttuuuuuvvwwwwwxxyzzz";

// The folded form of one code point: appended to Word (nothing for a mark dropped).
void AppendFolded(char32_t c, std::u16string& Word)
{
    // PutBase expands the capital markers of the tables into two letters and copies any other base
    // letter as it is.
    const auto Put = [&](char16_t x) { Word.push_back(x); };
    const auto PutBase = [&](char Base) {
        switch (Base) {
        case 'A': Word += u"ae"; break;
        case 'T': Word += u"th"; break;
        case 'S': Word += u"ss"; break;
        case 'J': Word += u"ij"; break;
        case 'O': Word += u"oe"; break;
        default: Put(static_cast<char16_t>(Base));
        }
    };
    // Only ASCII capitals change. Digits and ASCII punctuation that is not a separator stay in the
    // word.
    if (c < 0x80) {
        Put(static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 0x20 : c));
    } else if (c >= 0xC0 && c <= 0xFF) {
        // The index is c - 0xC0. For example, é (0xE9) is index 41, which is 'e', and ß (0xDF) is
        // index 31, 'S', which becomes "ss".
        if (Latin1Bases[c - 0xC0] == '*')
            Put(static_cast<char16_t>(c));
        else
            PutBase(Latin1Bases[c - 0xC0]);
    } else if (c >= 0x100 && c <= 0x17F) {
        // For example, Ł (U+0141) is index 65, 'l', and œ (U+0153) is 'O', which becomes "oe".
        PutBase(LatinABases[c - 0x100]);
    } else if (c == 0x18F || c == 0x259 || c == 0x1DD) {
        Put(u'e');  // Ə ə (Azerbaijani), ǝ
    } else if (c == 0x1A0 || c == 0x1A1) {
        Put(u'o');  // Ơ ơ
    } else if (c == 0x1AF || c == 0x1B0) {
        Put(u'u');  // Ư ư
    } else if (c >= 0x1CD && c <= 0x1DC) {
        // This covers the caron and diaeresis pairs from Ǎ to ǜ, one table letter per code point.
        Put(u"aaiioouuuuuuuuuu"[c - 0x1CD]);
    } else if (c == 0x1E6 || c == 0x1E7 || c == 0x1F4 || c == 0x1F5) {
        Put(u'g');
    } else if (c >= 0x218 && c <= 0x21B) {
        Put(c < 0x21A ? u's' : u't');  // Ș ș Ț ț (Romanian)
    } else if (c >= 0x300 && c <= 0x36F) {
        // combining marks: dropped
    } else if (c >= 0x386 && c <= 0x3CE) {
        // Greek: small, without the tonos; final sigma as sigma.
        switch (c) {
        case 0x386: case 0x3AC: Put(u'α'); return;
        case 0x388: case 0x3AD: Put(u'ε'); return;
        case 0x389: case 0x3AE: Put(u'η'); return;
        case 0x38A: case 0x3AF: case 0x3CA: case 0x390: Put(u'ι'); return;
        case 0x38C: case 0x3CC: Put(u'ο'); return;
        case 0x38E: case 0x3CD: case 0x3CB: case 0x3B0: Put(u'υ'); return;
        case 0x38F: case 0x3CE: Put(u'ω'); return;
        case 0x3C2: Put(u'σ'); return;
        default: break;
        }
        // Greek capitals shift by 0x20 to small letters. Letters outside the switch keep their
        // accents.
        Put(static_cast<char16_t>(c >= 0x391 && c <= 0x3A9 ? c + 0x20 : c));
    } else if (c >= 0x400 && c <= 0x4FF) {
        // Capitals become small letters first. U+0400..U+040F add 0x50 (Ё 0x401 becomes 0x451).
        // The basic capitals add 0x20. The extended pairs have an even capital, so setting bit 0
        // gives the small letter; the U+04C1 pairs have an odd capital instead, so they add 1.
        char32_t s = c;
        if (s <= 0x40F)
            s += 0x50;
        else if (s <= 0x42F)
            s += 0x20;
        else if ((s >= 0x460 && s <= 0x481) || (s >= 0x48A && s <= 0x4BF) || (s >= 0x4D0 && s <= 0x4FF))
            s |= 1;
        else if (s >= 0x4C1 && s <= 0x4CE && (s & 1) != 0)
            s += 1;
        else if (s == 0x4C0)
            s = 0x4CF;
        else if (s >= 0x483 && s <= 0x489)
            return;  // combining Cyrillic marks
        // Letters that differ only by a mark fold to their base, so "Плёс" and "Плес" give the
        // same key.
        switch (s) {
        case 0x450: case 0x451: s = 0x435; break;  // ѐ ё: е
        case 0x439: case 0x45D: s = 0x438; break;  // й ѝ: и
        case 0x457: s = 0x456; break;              // ї: і
        case 0x45E: s = 0x443; break;              // ў: у
        case 0x453: case 0x491: s = 0x433; break;  // ѓ ґ: г
        case 0x45C: s = 0x43A; break;              // ќ: к
        default: break;
        }
        Put(static_cast<char16_t>(s));
    } else if (c >= 0x531 && c <= 0x556) {
        // Armenian capitals U+0531..U+0556 move to their small letters at U+0561.
        Put(static_cast<char16_t>(c + 0x30));  // Armenian capitals
    } else if (c >= 0x1E00 && c <= 0x1E95) {
        // The code points alternate capital and small, so one table entry serves each pair. For
        // example, Ḍ (U+1E0C) is pair 6, 'd'.
        Put(static_cast<char16_t>(LatinAdditionalBases[(c - 0x1E00) / 2]));
    } else if (c >= 0x1E96 && c <= 0x1E9B) {
        Put(u"htwyas"[c - 0x1E96]);
    } else if (c == 0x1E9E) {
        Word += u"ss";
    } else if (c >= 0x1EA0 && c <= 0x1EF9) {
        // Vietnamese: the vowels with their tones.
        Put(c <= 0x1EB7 ? u'a' : c <= 0x1EC7 ? u'e' : c <= 0x1ECB ? u'i' : c <= 0x1EE3 ? u'o' : c <= 0x1EF1 ? u'u' : u'y');
    } else if (c >= 0xFF01 && c <= 0xFF5E) {
        // Full-width ASCII is shifted down and folded again, so a full-width capital also becomes
        // lowercase.
        AppendFolded(c - 0xFEE0, Word);  // full-width ASCII
    } else {
        // Any other script, such as Hebrew or CJK, passes through unchanged.
        Put(static_cast<char16_t>(c));
    }
}

// A separator ends the current word. Runs of separators produce no empty words.
bool IsSeparator(char32_t c)
{
    switch (c) {
    case ' ': case '\t': case '-': case '.': case ',': case '(': case ')': case '/': case ';': case ':':
    case 0xA0: case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
    case 0x3000: case 0x30FB:
        return true;
    default:
        return false;
    }
}

// Apostrophes are dropped without splitting, so "d'Arc" folds to "darc" and "Mar’ina" to "marina".
bool IsApostrophe(char32_t c)
{
    switch (c) {
    case '\'': case '`': case '"': case 0xB4: case 0x2B9: case 0x2BB: case 0x2BC: case 0x2BE: case 0x2BF:
    case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x2032:
        return true;
    default:
        return false;
    }
}

std::u16string Joined(const std::vector<std::u16string>& Words, std::size_t From)
{
    std::u16string Key;
    for (std::size_t i = From; i < Words.size(); ++i)
        Key += Words[i];
    return Key;
}

}  // namespace

bool IsSaintWord(std::u16string_view Word)
{
    return Word == u"saint" || Word == u"sainte";
}

std::vector<std::u16string> FoldedWords(std::string_view Text)
{
    std::vector<std::u16string> Words;
    std::u16string Word;
    std::size_t i = 0;
    while (i < Text.size()) {
        const char32_t c = NextCodePoint(Text, i);
        if (IsSeparator(c)) {
            if (!Word.empty())
                Words.push_back(std::move(Word));
            Word.clear();
        } else if (!IsApostrophe(c) && c != 0xFFFF && c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
            AppendFolded(c, Word);
        }
    }
    if (!Word.empty())
        Words.push_back(std::move(Word));
    // "saint" where a first word abbreviates it, and another word follows.
    if (Words.size() >= 2) {
        static const std::u16string_view Saints[] = {u"st", u"saint", u"sankt", u"sint", u"санкт", u"сент", u"св", u"свят"};
        std::u16string& First = Words.front();
        // This applies only when another word follows, so a place named just "St" keeps "st".
        // "Ste-Foy" and "Sainte-Foy" both begin with "sainte", and "Санкт-Петербург" and "St.
        // Petersburg" both begin with "saint".
        if (First == u"ste" || First == u"sainte")
            First = u"sainte";
        else if (std::find(std::begin(Saints), std::end(Saints), First) != std::end(Saints))
            First = u"saint";
    }
    return Words;
}

// Words are joined with nothing between them, so "Saint-Petersburg", "St. Petersburg" and "Saint
// Petersburg" all give "saintpetersburg".
std::u16string FoldedKey(std::string_view Text)
{
    return Joined(FoldedWords(Text), 0);
}

// Returns the extra keys of a name, leaving out the empty key, the plain key and duplicates. For
// example, "Zürich" adds "zuerich" beside the plain "zurich", and "St Louis" adds "louis", since
// FoldedWords has already made "st" into "saint".
std::vector<std::u16string> VariantKeys(std::string_view Text)
{
    std::vector<std::u16string> Keys;
    const std::u16string Plain = FoldedKey(Text);
    const auto Add = [&](std::u16string Key) {
        if (!Key.empty() && Key != Plain && std::find(Keys.begin(), Keys.end(), Key) == Keys.end())
            Keys.push_back(std::move(Key));
    };
    if (const std::optional<std::string> German = GermanSpelling(Text))
        Add(FoldedKey(*German));
    const std::vector<std::u16string> Words = FoldedWords(Text);
    if (Words.size() >= 2 && IsSaintWord(Words.front()))
        Add(Joined(Words, 1));
    return Keys;
}

// Computes the optimal string alignment distance, where an adjacent transposition costs 1, so
// "abc" to "acb" is 1. Any result above Limit is reported as Limit + 1.
int EditDistance(std::u16string_view a, std::u16string_view b, int Limit)
{
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    if (std::abs(n - m) > Limit)
        return Limit + 1;
    // Optimal string alignment: three rows of the table.
    constexpr int MaxLength = 64;
    // Beyond 64 code units, only equality is told apart from "too far".
    if (n > MaxLength || m > MaxLength)
        return a == b ? 0 : Limit + 1;
    int Rows[3][MaxLength + 1];
    int* Before = Rows[0];
    int* Previous = Rows[1];
    int* Current = Rows[2];
    for (int j = 0; j <= m; ++j)
        Previous[j] = j;
    for (int i = 1; i <= n; ++i) {
        Current[0] = i;
        int Best = Current[0];
        for (int j = 1; j <= m; ++j) {
            const int Cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({Previous[j] + 1, Current[j - 1] + 1, Previous[j - 1] + Cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, Before[j - 2] + 1);
            Current[j] = d;
            Best = std::min(Best, d);
        }
        // Once every cell of a row exceeds Limit, the function returns Limit + 1 without reading
        // further rows.
        if (Best > Limit)
            return Limit + 1;
        std::swap(Before, Previous);
        std::swap(Previous, Current);
    }
    // After the last swap, Previous holds the final row. When a is empty, this is m.
    return std::min(Previous[m], Limit + 1);
}

// Encodes each char16_t as one to three UTF-8 bytes, with no surrogate pairs. This is enough for
// the Basic Multilingual Plane keys that the folding produces.
std::string Utf8(std::u16string_view Key)
{
    std::string Text;
    for (const char16_t c : Key) {
        if (c < 0x80) {
            Text += static_cast<char>(c);
        } else if (c < 0x800) {
            Text += static_cast<char>(0xC0 | c >> 6);
            Text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            Text += static_cast<char>(0xE0 | c >> 12);
            Text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            Text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return Text;
}

// Rewrites ä, ö and ü (and their capitals, by their UTF-8 bytes) as ae, oe and ue, so "Köln"
// becomes "Koeln". The result is nullopt when there is no umlaut, so VariantKeys adds nothing for
// such a name.
std::optional<std::string> GermanSpelling(std::string_view Text)
{
    std::string German;
    bool Umlaut = false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const auto b = static_cast<unsigned char>(Text[i]);
        const auto Next = i + 1 < Text.size() ? static_cast<unsigned char>(Text[i + 1]) : 0;
        if (b == 0xC3 && (Next == 0xA4 || Next == 0xB6 || Next == 0xBC || Next == 0x84 || Next == 0x96 || Next == 0x9C)) {
            German += (Next == 0xA4 || Next == 0x84) ? "ae" : (Next == 0xB6 || Next == 0x96) ? "oe" : "ue";
            Umlaut = true;
            ++i;
        } else {
            German += static_cast<char>(b);
        }
    }
    if (!Umlaut)
        return std::nullopt;
    return German;
}

}  // namespace places

namespace places {

// Capitals are made small before the table lookup, and Letters is indexed by c - 0x430 for а..я. ъ
// and ь give nothing.
std::string RomanizedRussian(std::string_view Text, bool InitialYe)
{
    // BGN/PCGN 1947 for Russian, the apostrophes of ъ and ь left out (as the folding drops
    // them), ё as e.
    static const char* const Letters[] = {"a", "b", "v", "g", "d", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
                                          "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya"};
    const auto IsVowelOrSign = [](char32_t c) {
        return std::u32string_view(U"аеёиоуыэюяйъь").find(c) != std::u32string_view::npos;
    };
    std::string Out;
    char32_t Before = 0;
    std::size_t i = 0;
    while (i < Text.size()) {
        char32_t c = NextCodePoint(Text, i);
        if (c >= 0x410 && c <= 0x42F)
            c += 0x20;
        else if (c == 0x401)
            c = 0x451;
        // With InitialYe set, е or ё at the start, after a vowel or sign, or after a separator
        // gives "ye". For example, "Елец" becomes "yelets".
        if ((c == U'е' || c == U'ё') && InitialYe && (Before == 0 || IsVowelOrSign(Before) || IsSeparator(Before)))
            Out += "ye";
        else if (c >= 0x430 && c <= 0x44F)
            Out += Letters[c - 0x430];
        else if (c == 0x451)
            Out += "e";
        else if (c < 0x80)
            Out += static_cast<char>(c);
        else if (c != 0xFFFF)
            Out += Utf8(std::u16string(1, static_cast<char16_t>(c)));
        // Before is updated after every code point, separators included, so the "ye" rule sees the
        // character just read.
        Before = c;
    }
    return Out;
}

}  // namespace places
