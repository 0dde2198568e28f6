// Conversion of the game logic's plain data objects to and from JSON text through nlohmann-json.
// A type takes part by having to_json/from_json (or NLOHMANN_DEFINE_TYPE_* macros). The read
// never throws: a failure is logged and gives the type's default value.
#pragma once

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class JsonKits {
public:
    JsonKits() = default;

    // The object as compact JSON text. A serialiser failure (for example a text member that is
    // not valid UTF-8) throws engine::FormatException with the serialiser's message.
    template <typename T> static std::string ToJson(const T& obj) {
        try {
            return nlohmann::json(obj).dump();
        } catch (const nlohmann::json::exception& error) {
            throw engine::FormatException(error.what());
        }
    }

    // The object read from the text. On any failure (malformed text, a member of the wrong
    // kind, a missing member the type requires) an information line
    // "JsonKits.FromJson<T> EXCEPTION: <message>. json: <text>" goes to the engine log and the
    // default value T{} comes back (empty for pointers and optionals).
    template <typename T> static T FromJson(std::string_view json) {
        try {
            nlohmann::json parsed = nlohmann::json::parse(json);
            return parsed.get<T>();
        } catch (const std::exception& error) {
            LogReadFailure(error.what(), json);
        } catch (...) {
            // A type's own reader may throw anything; the read still must not.
            LogReadFailure("unknown exception", json);
        }
        return T{};
    }

private:
    static void LogReadFailure(std::string_view message, std::string_view json);
};
