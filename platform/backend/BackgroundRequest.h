#pragma once

#include "foundation/RunLoop.h"

#include <functional>
#include <utility>

namespace backend {

// Runs store work on the main run loop's worker pool and brings the result back to the main run loop,
// so a completion never runs inside the call that asked for it.
class BackgroundRequest {
public:
    template <typename Result>
    static void run(std::function<Result()> work, std::function<void(Result)> completion) {
        foundation::RunLoop::main().runInBackground<Result>(std::move(work), std::move(completion));
    }
    // For answers known at once (a refused configuration): still delivered later on the main loop.
    static void later(std::function<void()> task) { foundation::RunLoop::main().post(std::move(task)); }
};

} // namespace backend
