#pragma once
// The shared library's delayed call: the handler alone, after delayTime seconds of real time.
#include <functional>

namespace Morvo::Networks {

class Callback {
public:
    static void Call(std::function<void()> handler, float delayTime);
};

}  // namespace Morvo::Networks
