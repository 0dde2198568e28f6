#include "src/foundation/CTrace.h"

#include "platform/base/Errors.h"
#include "src/foundation/CompositeFormat.h"

#include <ctime>

namespace UnityGMClient::Network::Utility {
namespace {

// The local date and time now. The zone's offset is looked up per record so that a change of
// daylight-saving time shows in the next record.
TraceDateTime LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return TraceDateTime(now.time_since_epoch());
    }
    return TraceDateTime(now.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

} // namespace

void CTrace::Queue(ETracerLevel level, const TraceFormat& format, fmt::format_args args) {
    if (!format.Text()) {
        throw engine::ArgumentNullException("a_format");
    }
    std::string message = foundation::FormatComposite(*format.Text(), args);

    // A compiler without source information gives an empty file name and line 0.
    const char* file = format.Where().file_name();
    std::optional<std::string> fileName;
    if (file != nullptr && *file != '\0') {
        fileName.emplace(file);
    }
    _trace(level, std::move(message), std::move(fileName),
           static_cast<std::int32_t>(format.Where().line()));
}

void CTrace::_trace(ETracerLevel a_level, std::string a_context, std::optional<std::string> a_file,
                    std::int32_t a_line) {
    std::lock_guard<std::recursive_mutex> lock(m_traceQueueLock);
    m_traceQueue.push_back(
        CTracerItem{LocalNow(), a_level, std::move(a_file), a_line, std::move(a_context)});
}

void CTrace::update(const TraceUpdateCallback& a_traceUpdateCb) {
    std::lock_guard<std::recursive_mutex> lock(m_traceQueueLock);
    if (m_traceQueue.empty()) {
        return;
    }
    if (!a_traceUpdateCb) {
        throw engine::ArgumentNullException("a_traceUpdateCb");
    }
    while (!m_traceQueue.empty()) {
        CTracerItem item = std::move(m_traceQueue.front());
        m_traceQueue.pop_front();
        a_traceUpdateCb(item.m_dataTime, item.m_level, item.m_context, item.m_file, item.m_line);
    }
}

} // namespace UnityGMClient::Network::Utility
