// The tables lunacal-cli prints: tab-separated lines (the default), CSV with a header
// row (RFC 4180), or a JSON array of objects.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class TFormat { Tsv, Csv, Json };

// --format tsv|csv|json; none: TSV. Throws a UsageError for any other, naming what the
// command takes (Expected).
TFormat ParseFormat(const std::optional<std::string>& Name, std::string_view Expected = "tsv, csv or json");

struct TField {
    std::string Text;
    bool IsText;  // a JSON string (quoted); else a JSON number or literal as written
};

// The empty field: JSON's null, an empty CSV or TSV field.
inline TField NullField(TFormat Format)
{
    return Format == TFormat::Json ? TField{"null", false} : TField{"", true};
}
// true or false.
inline TField BooleanField(bool Value)
{
    return {Value ? "true" : "false", false};
}

// Writes rows of fields under the columns given (the CSV header, the JSON keys). TSV
// shows the first TsvFields of each row with no header; CSV and JSON every field. A row
// may have fewer fields than there are columns: CSV leaves the rest empty, JSON's
// object has the keys of the fields given.
class TTableWriter {
public:
    TTableWriter(TFormat Format, std::ostream& Out, std::vector<std::string_view> Columns, std::size_t TsvFields);
    void Row(const std::vector<TField>& Fields);
    // Ends the table: closes the JSON array, writes the CSV header of a table of no rows.
    void Finish();

private:
    void Header();

    TFormat FFormat;
    std::ostream& FOut;
    std::vector<std::string_view> FColumns;
    std::size_t FTsvFields;
    bool FFirst = true;
};

// The JSON string literal of UTF-8 text.
std::string JsonString(std::string_view Text);

// A JSON object's text, key by key, for a command that answers with one object.
class TJsonObject {
public:
    TJsonObject& Add(std::string_view Key, const std::string& Value, bool IsText);
    TJsonObject& Add(std::string_view Key, const TField& Field) { return Add(Key, Field.Text, Field.IsText); }
    std::string Text() const { return FText.empty() ? "{}" : FText + "}"; }

private:
    std::string FText;
};

// "[a, b]": a JSON array of JSON texts.
std::string JsonArray(const std::vector<std::string>& Items);

}  // namespace cli
