#include "cli/table_output.h"

#include <cstdio>
#include <utility>

#include "cli/args.h"
#include "cli/quote.h"

namespace cli {

namespace {

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string CsvField(std::string_view Text)
{
    if (Text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(Text);
    std::string Quoted = "\"";
    for (const char c : Text) {
        if (c == '"')
            Quoted += '"';
        Quoted += c;
    }
    return Quoted + "\"";
}

}  // namespace

TFormat ParseFormat(const std::optional<std::string>& Name, std::string_view Expected)
{
    if (!Name || *Name == "tsv")
        return TFormat::Tsv;
    if (*Name == "csv")
        return TFormat::Csv;
    if (*Name == "json")
        return TFormat::Json;
    throw UsageError("bad format " + QuoteArgument(*Name) + ": expected " + std::string(Expected));
}

std::string JsonString(std::string_view Text)
{
    std::string Out = "\"";
    for (const char c : Text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            Out += '\\';
            Out += c;
        } else if (u < 0x20) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", u);
            Out += Escape;
        } else {
            Out += c;
        }
    }
    return Out + "\"";
}

TTableWriter::TTableWriter(TFormat Format, std::ostream& Out, std::vector<std::string_view> Columns,
                           std::size_t TsvFields)
    : FFormat(Format), FOut(Out), FColumns(std::move(Columns)), FTsvFields(TsvFields)
{
}

void TTableWriter::Header()
{
    for (std::size_t i = 0; i < FColumns.size(); ++i)
        FOut << (i ? "," : "") << CsvField(FColumns[i]);
    FOut << "\r\n";
}

void TTableWriter::Row(const std::vector<TField>& Fields)
{
    switch (FFormat) {
    case TFormat::Tsv:
        for (std::size_t i = 0; i < Fields.size() && i < FTsvFields; ++i)
            FOut << (i ? "\t" : "") << Fields[i].Text;
        FOut << "\n";
        break;
    case TFormat::Csv:
        if (FFirst)
            Header();
        for (std::size_t i = 0; i < Fields.size(); ++i)
            FOut << (i ? "," : "") << CsvField(Fields[i].Text);
        // A row of fewer fields (an event that is no eclipse) leaves the rest empty.
        for (std::size_t i = Fields.size(); i < FColumns.size(); ++i)
            FOut << ",";
        FOut << "\r\n";
        break;
    case TFormat::Json:
        FOut << (FFirst ? "[\n  {" : ",\n  {");
        for (std::size_t i = 0; i < Fields.size(); ++i)
            FOut << (i ? ", " : "") << JsonString(FColumns.at(i)) << ": "
                 << (Fields[i].IsText ? JsonString(Fields[i].Text) : Fields[i].Text);
        FOut << "}";
        break;
    }
    FFirst = false;
}

void TTableWriter::Finish()
{
    if (FFormat == TFormat::Json)
        FOut << (FFirst ? "[]\n" : "\n]\n");
    else if (FFormat == TFormat::Csv && FFirst)
        Header();
}

TJsonObject& TJsonObject::Add(std::string_view Key, const std::string& Value, bool IsText)
{
    FText += FText.empty() ? "{" : ", ";
    FText += JsonString(Key);
    FText += ": ";
    FText += IsText ? JsonString(Value) : Value;
    return *this;
}

std::string JsonArray(const std::vector<std::string>& Items)
{
    std::string Text = "[";
    for (const std::string& Item : Items) {
        if (Text.size() > 1)
            Text += ", ";
        Text += Item;
    }
    return Text + "]";
}

}  // namespace cli
