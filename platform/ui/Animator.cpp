/*
 * Records view property changes made inside animation blocks and schedules each block's completion
 * on the main run loop. animate pushes a block on a stack, runs the changes, then pops it, so
 * record files each change under the innermost open block in the view's window log.
 * withoutAnimation turns recording off through a counter. Pending completions are tracked per run
 * loop so that tests can count them or wait for them.
 */
#include "ui/Animator.h"

#include "foundation/RunLoop.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <algorithm>
#include <map>
#include <vector>

namespace ui {

namespace {

struct Block {
    std::uint64_t id;
    double startTime;
    double duration;
    double delay;
    AnimationOptions options;
};

struct Pending {
    const foundation::RunLoop* loop;
    double endTime;
};

struct State {
    std::vector<Block> open;
    int suppressed = 0;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Pending> pending;
};

State& state() {
    static State instance;
    return instance;
}

} // namespace

std::uint64_t Animator::animate(double duration, double delay, AnimationOptions options,
                                const std::function<void()>& animations,
                                std::function<void(bool)> completion) {
    auto& s = state();
    auto& loop = foundation::RunLoop::main();
    duration = std::max(0.0, duration);
    delay = std::max(0.0, delay);
    std::uint64_t id = s.nextId++;
    // The start time is taken before the changes run, so every record of the block shares it.
    s.open.push_back({id, loop.now(), duration, delay, options});
    if (animations)
        animations();
    s.open.pop_back();

    double end = loop.now() + delay + duration;
    s.pending[id] = {&loop, end};
    // The completion always gets true, and it runs through the loop even when the delay and
    // duration are both zero.
    loop.schedule(delay + duration, [id, completion = std::move(completion)] {
        state().pending.erase(id);
        if (completion)
            completion(true);
    });
    return id;
}

void Animator::withoutAnimation(const std::function<void()>& changes) {
    auto& s = state();
    ++s.suppressed;
    // The counter is restored on an exception too, so a throwing block does not stop later
    // animations from recording.
    try {
        changes();
    } catch (...) {
        --s.suppressed;
        throw;
    }
    --s.suppressed;
}

bool Animator::isRecording() {
    auto& s = state();
    // A block of zero length records nothing, so its changes simply take effect; nested blocks use
    // only the innermost block's timing.
    return !s.open.empty() && s.suppressed == 0 && s.open.back().duration + s.open.back().delay > 0;
}

void Animator::record(View& view, const std::string& property, AnimatedValue from, AnimatedValue to) {
    if (!isRecording())
        return;
    auto window = view.window();
    // The log lives in the window, so changes to views that are not in a window are not recorded.
    if (!window)
        return;
    const auto& block = state().open.back();
    AnimationRecord record;
    record.view = std::static_pointer_cast<View>(view.shared_from_this());
    record.property = property;
    record.from = std::move(from);
    record.to = std::move(to);
    record.startTime = block.startTime;
    record.duration = block.duration;
    record.delay = block.delay;
    record.options = block.options;
    record.animation = block.id;
    window->animationLog().add(std::move(record));
}

std::optional<double> Animator::pendingEndTime() {
    const auto* loop = &foundation::RunLoop::main();
    std::optional<double> latest;
    for (const auto& [id, pending] : state().pending) {
        // Only completions scheduled on the current main loop count.
        if (pending.loop != loop)
            continue;
        if (!latest || pending.endTime > *latest)
            latest = pending.endTime;
    }
    return latest;
}

std::size_t Animator::pendingCount() {
    const auto* loop = &foundation::RunLoop::main();
    return static_cast<std::size_t>(
        std::count_if(state().pending.begin(), state().pending.end(),
                      [loop](const auto& entry) { return entry.second.loop == loop; }));
}

void Animator::reset() {
    auto& s = state();
    // Completions already scheduled still run afterwards; erasing their missing ids does nothing.
    s.pending.clear();
    s.open.clear();
    s.suppressed = 0;
}

} // namespace ui
