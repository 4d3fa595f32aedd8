/*
 * Turns SIGINT and SIGTERM into a flag for the program to poll. The handler only stores to a
 * volatile sig_atomic_t, which the language permits inside a signal handler.
 */
#include "app/quit_signals.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t g_quitRequested = 0;
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};
bool g_installed = false;

void OnQuitSignal(int) { g_quitRequested = 1; }

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    // A repeated Install does not save its own handler as the previous one, so Restore still
    // brings back the original.
    sigaction(SIGINT, &action, g_installed ? nullptr : &g_previousInt);
    sigaction(SIGTERM, &action, g_installed ? nullptr : &g_previousTerm);
    g_installed = true;
}

void QuitSignals::Restore() {
    if (!g_installed) return;
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_installed = false;
}

bool QuitSignals::Requested() { return g_quitRequested != 0; }

void QuitSignals::Clear() { g_quitRequested = 0; }

}  // namespace app
