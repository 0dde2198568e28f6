// Runs the field visitor (Archive) over JSON: a record's persisted fields become one JSON object,
// field name -> value, and back. The scene/template files, the template copy, data assets and
// the JSON helpers of the foundation use it.
#pragma once

#include "platform/engine/serial/Archive.h"
#include "platform/engine/serial/SerialContext.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class JsonArchive {
public:
    // The record's persisted fields as a JSON object (its before-serialisation hook runs first).
    template <SerialRecord T> static nlohmann::json Write(T& record, SerialContext& context) {
        nlohmann::json node;
        Archive ar(&node, &context, false);
        ar.Value(record);
        return node;
    }
    template <SerialRecord T> static nlohmann::json Write(T& record) {
        SerialContext context;
        return Write(record, context);
    }

    // Fills the record's persisted fields from a JSON object (its after-deserialisation hook runs
    // last). Fields the data lacks keep their values; a node that is no object changes nothing
    // and is reported as a warning.
    template <SerialRecord T>
    static void Read(const nlohmann::json& node, T& record, SerialContext& context) {
        Archive ar(const_cast<nlohmann::json*>(&node), &context, true);
        ar.Value(record);
    }
    template <SerialRecord T> static void Read(const nlohmann::json& node, T& record) {
        SerialContext context;
        Read(node, record, context);
    }

    // The same over any Archive-driven visit, for callers that hold a type-erased visitor (the
    // type registry): `visit` is called with an archive on `node`. `name` starts the field paths
    // of warnings (it must outlive the call).
    template <class F>
    static void WriteWith(nlohmann::json& node, SerialContext& context, F&& visit,
                          std::string_view name = {}) {
        Archive ar(&node, &context, false);
        ar.m_name = name;
        visit(ar);
    }
    template <class F>
    static void ReadWith(const nlohmann::json& node, SerialContext& context, F&& visit,
                         std::string_view name = {}) {
        Archive ar(const_cast<nlohmann::json*>(&node), &context, true);
        ar.m_name = name;
        visit(ar);
    }

    // Text forms: Write's object dumped compactly, and Read from text. ReadText throws
    // FormatException ("Invalid JSON: ...") for text that is not JSON.
    template <SerialRecord T> static std::string WriteText(T& record) {
        return Write(record).dump();
    }
    template <SerialRecord T> static void ReadText(std::string_view text, T& record) {
        const nlohmann::json node = Parse(text);
        Read(node, record);
    }

    // Parses JSON text; throws FormatException naming the position for malformed text.
    static nlohmann::json Parse(std::string_view text);
};

} // namespace engine
