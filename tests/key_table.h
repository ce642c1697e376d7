#pragma once

// The shared table of keys, tests/keys.json, as C++ cases; the desktop tests of both programs read
// the same file, through tests/desktop/key_table.py.

#include <cstddef>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct KeyCase {
    std::string Name;
    std::string Typed; // the field's text
    std::string Reads; // the key the shop reads from the query
    std::string Sent; // the query value after "key="
    bool Goes = true; // whether the address is handed off at all
    std::string Only; // the one program that runs the case, or empty for both
};

namespace key_table {

inline std::string Repeated(std::string_view text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// A fill makes the whole address exactly to_bytes long behind a base address of this length.
inline void Fill(KeyCase& key, const nlohmann::json& fill, std::size_t baseBytes)
{
    const auto unit = fill.at("unit").get<std::string>();
    const auto unitSent = fill.at("unit_sent").get<std::string>();
    const std::size_t room = fill.at("to_bytes").get<std::size_t>() - baseBytes;
    const std::string padding(room % unitSent.size(), 'K');
    key.Typed = padding + Repeated(unit, room / unitSent.size());
    key.Sent = padding + Repeated(unitSent, room / unitSent.size());
}

inline KeyCase KeyCaseOf(const nlohmann::json& entry, std::size_t baseBytes)
{
    KeyCase key { .Name = entry.at("name"), .Goes = entry.value("goes", true), .Only = entry.value("only", "") };
    if (entry.contains("fill")) {
        Fill(key, entry.at("fill"), baseBytes);
        key.Reads = key.Typed;
    } else {
        key.Typed = entry.at("typed");
        key.Reads = entry.value("reads", key.Typed);
        key.Sent = entry.value("sent", key.Reads);
    }
    return key;
}

} // namespace key_table

// The cases of the table at this path, for a base address of this many bytes.
inline std::vector<KeyCase> KeyCases(const std::string& file, std::size_t baseBytes)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read the key table " + file);
    const auto table = nlohmann::json::parse(in);
    std::vector<KeyCase> cases;
    for (const auto& entry : table.at("cases"))
        cases.push_back(key_table::KeyCaseOf(entry, baseBytes));
    return cases;
}
