// A host that hands every variable and operation on to another host: the
// base of hosts that change a few operations and keep the rest.
#pragma once

#include <cstdint>

#include "boundary/host_game.h"

namespace tarn::simhost {

// Swallows the arguments of an operation that does nothing.
template <class... Arguments>
constexpr void ignoreArguments(const Arguments&...) {}

// A drawing operation of a host that draws nothing itself.
#define TARN_DRAWS_NOTHING(result, name, parameters, arguments) \
    result name parameters override { ignoreArguments arguments; }

class ForwardingHost : public tarn::HostGame {
public:
    explicit ForwardingHost(tarn::HostGame& target) : target_(target) {}
    ForwardingHost(const ForwardingHost&) = delete;
    ForwardingHost& operator=(const ForwardingHost&) = delete;

    // Whether a call into the target is under way: what happens then is the
    // target's.
    bool inTarget() const { return calls_ > 0; }

#define TARN_VAR(name, type, access, start)           \
    TARN_HOST_ACCESS_##access(type) name() override { \
        const InTarget in(calls_);                    \
        return target_.name();                        \
    }
#define TARN_NAME(name, access)                                    \
    TARN_HOST_ACCESS_##access(tarn::HostTextRef) name() override { \
        const InTarget in(calls_);                                 \
        return target_.name();                                     \
    }
#define TARN_OWN(name)
#include "boundary/host_variables.def"

#define TARN_OP(kind, result, name, parameters, arguments, traced) \
    result name parameters override {                              \
        const InTarget in(calls_);                                 \
        return target_.name arguments;                             \
    }
#include "boundary/host_operations.def"

protected:
    // Marks a call into the target for as long as it lasts.
    struct InTarget {
        explicit InTarget(std::int32_t& calls) : calls_(calls) { ++calls_; }
        ~InTarget() { --calls_; }
        InTarget(const InTarget&) = delete;
        InTarget& operator=(const InTarget&) = delete;
        std::int32_t& calls_;
    };
    // What the host keeps for the target's sake counts as the target's too.
    InTarget inTargetMark() { return InTarget(calls_); }

private:
    tarn::HostGame& target_;
    std::int32_t calls_ = 0;
};

}  // namespace tarn::simhost
