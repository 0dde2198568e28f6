// Lets a frame-stepped task wait until a request is done:
//
//   HttpRequest request = HttpRequest::Get(url);
//   request.Send();
//   co_await request;                 // or co_await loader; or co_await WaitUntilDone(request)
//
// The wait holds a handle of its own, so the request stays alive (and is not aborted) while a
// task waits on it. Like every engine wait it lasts at least until the next frame; the request
// is completed by the frame hook of PlayerPump.h.
#pragma once

#include "platform/engine/Task.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlLoader.h"

#include <concepts>

namespace net {

// Anything with IsDone() that is a cheap handle (HttpRequest, UrlLoader, bundle requests).
template <class Operation>
requires requires(const Operation& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
}
engine::Wait WaitUntilDone(Operation operation) {
    return engine::WaitUntil([operation = std::move(operation)] { return operation.IsDone(); });
}

inline engine::Wait operator co_await(const HttpRequest& request) {
    return WaitUntilDone(request);
}
inline engine::Wait operator co_await(const UrlLoader& loader) {
    return WaitUntilDone(loader);
}

} // namespace net
