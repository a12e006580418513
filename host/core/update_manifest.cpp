/*
 * Converts an update manifest between JSON and a struct, and orders version texts by their
 * numbers. readManifest and writeManifest use the same five member names, so the output of one can
 * be read by the other. isNewerVersion relies on readVersion, which splits the text at dots and
 * has readNumber parse each piece; an unreadable piece makes the whole version unreadable, and so
 * never newer.
 */
#include "update_manifest.hpp"

#include "json_writer.hpp"

#include <nlohmann/json.hpp>

namespace noctavo {
namespace {

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// Accepts decimal digits after at most one plus sign. An empty part, a lone "+" or any other
// character gives nullopt.
std::optional<std::uint64_t> readNumber(std::string_view part) {
    if (!part.empty() && part.front() == '+') {
        part.remove_prefix(1);
    }
    if (part.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently.
        // After 1844674407370955161 a digit 5 still fits, giving exactly UINT64_MAX; a digit 6
        // lowers the limit to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<VersionTriple> readVersion(std::string_view text) {
    text = trim(text);
    while (!text.empty() && text.front() == 'v') {
        text.remove_prefix(1);
    }
    VersionTriple triple{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto dot = text.find('.');
        if (dot == std::string_view::npos && i < 2) {
            return std::nullopt;
        }
        auto number = readNumber(text.substr(0, dot));
        if (!number) {
            return std::nullopt;
        }
        triple[i] = *number;
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    }
    return triple;
}

bool isNewerVersion(std::string_view offered, std::string_view current) {
    const auto a = readVersion(offered);
    const auto b = readVersion(current);
    // Arrays compare element by element from the left as numbers, so 0.10.0 is newer than 0.9.9,
    // which a text comparison would get wrong.
    return a && b && *a > *b;
}

Result<UpdateManifest> readManifest(const nlohmann::json& object) {
    if (!object.is_object()) {
        return fail("ожидался объект JSON");
    }
    UpdateManifest manifest;
    struct Member {
        const char* name;
        bool required;
        std::string* target;
    };
    const Member members[] = {
        {"version", true, &manifest.version},     {"notes", false, &manifest.notes},
        {"pub_date", false, &manifest.pubDate},   {"url", true, &manifest.url},
        {"signature", true, &manifest.signature},
    };
    for (const auto& member : members) {
        const auto found = object.find(member.name);
        // A null optional member counts as absent and leaves its field empty. A null required
        // member goes on to the string check and fails there.
        if (found == object.end() || (!member.required && found->is_null())) {
            if (member.required) {
                return fail(std::string("нет поля \"") + member.name + "\"");
            }
            continue;
        }
        if (!found->is_string()) {
            return fail(std::string("поле \"") + member.name + "\" должно быть строкой");
        }
        *member.target = found->get<std::string>();
    }
    return manifest;
}

// Written by hand because nlohmann's default object sorts its keys, which would lose the member
// order. Optional members that were absent come out as empty strings, not left out.
std::string writeManifest(const UpdateManifest& manifest) {
    std::string out = "{\"version\":";
    json::appendString(out, manifest.version);
    out += ",\"notes\":";
    json::appendString(out, manifest.notes);
    out += ",\"pub_date\":";
    json::appendString(out, manifest.pubDate);
    out += ",\"url\":";
    json::appendString(out, manifest.url);
    out += ",\"signature\":";
    json::appendString(out, manifest.signature);
    out.push_back('}');
    return out;
}

} // namespace noctavo
