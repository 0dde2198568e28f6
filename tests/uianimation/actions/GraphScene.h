// Builds a scene file holding one action runner and its graph, for the runner tests: an object
// "Runner" with the ActionRunner and one child object per tween. Loaded into the running player
// with the engine's scene reader, so the graph goes through the serialiser and its hooks.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/serial/SceneFile.h"
#include "src/uianimation/actions/ActionRunner.h"
#include "tests/support/TempFolder.h"
#include "tests/uianimation/actions/RecordingTween.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace uianimationtest {

class GraphScene {
public:
    // A tween on its own child object; returns its local id for Action().
    int Tween(const std::string& label, float duration, int wrapMode = 0) {
        const int id = m_nextLocal;
        m_nextLocal += 2;
        m_children.push_back(
            {{"name", label},
             {"id", id},
             {"components",
              {{{"type", "RecordingTween"},
                {"id", id + 1},
                {"fields",
                 {{"label", label}, {"durationSeconds", duration}, {"wrapMode", wrapMode}}}}}}});
        return id + 1;
    }
    // An entry; type 0 executable, 1 parallel block.
    nlohmann::json& Entry(int id, int type = 0) {
        nlohmann::json& e = m_entries[id];
        e["id"] = id;
        e["entryType"] = type;
        return e;
    }
    nlohmann::json& Block(int id, bool loop = false) {
        nlohmann::json& e = Entry(id, 1);
        e["entryWrapMode"] = loop ? 1 : 0;
        return e;
    }
    void Action(int entry, int tweenRef) {
        m_entries[entry]["primaryAction"] = {{"ref", tweenRef}};
    }
    void Link(int from, int to) {
        m_entries[from]["nextId"] = to;
        m_entries[to]["prevId"] = from;
    }
    void Child(int block, int head) {
        m_entries[block]["childEntryIds"].push_back(head);
        m_entries[head]["parentId"] = block;
    }
    void SetRoot(int id) { m_rootId = id; }

    std::string Write(const testsupport::TempFolder& folder) const {
        nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
        int latest = -1;
        for (const auto& [id, entry] : m_entries) {
            keys.push_back(id);
            values.push_back(entry);
            latest = std::max(latest, id + 1);
        }
        nlohmann::json container = {{"rootId", m_rootId},
                                    {"latestId", latest},
                                    {"entryDict", {{"keys", keys}, {"values", values}}}};
        nlohmann::json scene = {{"version", 1},
                                {"name", "graph"},
                                {"objects",
                                 {{{"name", "Runner"},
                                   {"id", 1},
                                   {"components",
                                    {{{"type", "ActionRunner"},
                                      {"id", 2},
                                      {"fields", {{"entryContainer", container}}}}}},
                                   {"children", m_children}}}}};
        return folder.Write("graph.scene.json", scene.dump());
    }

    // Writes and loads the scene; returns its runner.
    engine::ObjectPtr<UIAnimation::Actions::ActionRunner>
    Load(const testsupport::TempFolder& folder) const {
        const auto roots = engine::SceneFile::LoadAdditive(Write(folder));
        return roots.at(0)->GetComponent<UIAnimation::Actions::ActionRunner>();
    }

private:
    std::map<int, nlohmann::json> m_entries;
    nlohmann::json m_children = nlohmann::json::array();
    int m_nextLocal = 10;
    int m_rootId = 0;
};

// The runs of every label in the trace since `from`, as frame offsets from `base`:
// "A[0-2] B[3-5]" (first step - done step; an open run ends in "-"). Also checks that no tween
// was stepped twice in one frame.
inline std::string Summary(int base, std::size_t from = 0) {
    std::vector<std::string> order;
    std::map<std::string, std::string> runs;
    std::map<std::string, bool> open;
    std::set<std::pair<std::string, int>> stepped;
    for (std::size_t i = from; i < Trace().size(); ++i) {
        const TraceEvent& e = Trace()[i];
        if (e.label.find(':') != std::string::npos) {
            continue;
        }
        if (!runs.contains(e.label)) {
            order.push_back(e.label);
            runs[e.label];
        }
        std::string& text = runs[e.label];
        if (!e.done) {
            EXPECT_TRUE(stepped.insert({e.label, e.frame}).second)
                << e.label << " stepped twice in frame " << e.frame;
        }
        if (!open[e.label]) {
            text += fmt::format("{}{}-", text.empty() ? "" : ",", e.frame - base);
            open[e.label] = true;
        }
        if (e.done) {
            text += std::to_string(e.frame - base);
            open[e.label] = false;
        }
    }
    std::string out;
    for (const std::string& label : order) {
        out += fmt::format("{}{}[{}]", out.empty() ? "" : " ", label, runs[label]);
    }
    return out;
}

// The labels of the FinalizeAction calls since `from`, in order.
inline std::string Finalized(std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < Trace().size(); ++i) {
        const std::string& label = Trace()[i].label;
        if (label.ends_with(":final")) {
            out += (out.empty() ? "" : " ") + label.substr(0, label.size() - 6);
        }
    }
    return out;
}

} // namespace uianimationtest
