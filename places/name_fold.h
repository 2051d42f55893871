// places: names folded for matching, so that a name matches however it is typed.
//
// A folded name is lowercase, without diacritics (München, Munchen: munchen; Орёл, Орел:
// орел; Київ: киів), its words kept apart: the text is split at spaces, hyphens, dashes,
// full stops, commas and brackets, and apostrophes are dropped within a word
// (Kam'yanets: kamyanets). A first word that abbreviates "saint" (St, St., Saint, Sankt,
// Sint, Санкт, Сент, Св.) becomes "saint" (Ste, Sainte: "sainte"), so that St. Petersburg,
// Saint Petersburg and Санкт-Петербург's "санкт" compare equal to what is typed for
// them. Characters outside the Basic Multilingual Plane and invalid UTF-8 are dropped.
// Toolkit-free and table-free: the build's generator of the cities' table folds with
// this same code (places/generate_cities.cpp), so a query and the table agree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace places {

// The folded words of Text (UTF-8), in order; none for a text of separators alone.
std::vector<std::u16string> FoldedWords(std::string_view Text);

// The folded words joined without separators: the key a name is compared by
// ("St. Petersburg": "saintpetersburg").
std::u16string FoldedKey(std::string_view Text);

// Whether Word is the fold of an abbreviation of "saint" ("saint", "sainte").
bool IsSaintWord(std::u16string_view Word);

// The keys a name is found by beside FoldedKey: the German spelling of the umlauts (München:
// muenchen), and the key without its first word where that word is "saint"
// (Санкт-Петербург: петербург). Each differs from FoldedKey and from the others.
std::vector<std::u16string> VariantKeys(std::string_view Text);

// The number of edits (insertions, deletions, substitutions, transpositions of neighbours)
// from a to b, or Limit + 1 where it is more than Limit.
int EditDistance(std::u16string_view a, std::u16string_view b, int Limit);

// The UTF-8 of a folded key.
std::string Utf8(std::u16string_view Key);

// The umlauts as German writes them without (ä ae, ö oe, ü ue; München: Muenchen), or
// nothing for a text without them.
std::optional<std::string> GermanSpelling(std::string_view Text);

// Russian text read aloud in Latin letters (BGN/PCGN, without the apostrophes of ъ and ь):
// "Шерегеш" -> "Sheregesh"-like lowercase "sheregesh"; е and ё are "ye" at a word's start
// and after a vowel or a sign where InitialYe ("Екатеринбург": "yekaterinburg"), else "e".
// Other characters are kept.
std::string RomanizedRussian(std::string_view Text, bool InitialYe);

}  // namespace places
