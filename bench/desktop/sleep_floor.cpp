// The floor an idle game can reach: a program that does nothing but sleep
// one millisecond at a time, as the engine does between idle turns.
#include <chrono>
#include <thread>

int main()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
