#pragma once
// The few device services the small widgets use: which phone platform the game counts as, the app's
// version, opening a web or store address, and quitting.
//
// The desktop build counts as Android: it has a back key (Escape), and Android is the first phone
// build. Headless runs (no window) only log what they would open or quit.
#include <span>
#include <string>
#include <string_view>

namespace eng {

enum class app_platform { android, ios };
std::span<const char* const> enum_names(app_platform);

// The platform the game runs on (or counts as).
app_platform current_platform();
// Makes the game count as another platform (tests).
void set_current_platform(app_platform p);

// The app's version text ("1.0.0"), from the build's project version.
std::string app_version();

// Whether an address may be opened: http, https, market (the Android store) or itms-apps (the iOS
// store) with something after the scheme. Anything else (file, javascript, intents...) is refused.
bool url_allowed(std::string_view url);
// Asks the system to open the address in the browser or store; false (and one log line) when it is
// refused or cannot be opened. Headless runs only log it.
bool open_url(std::string_view url);
// The last address open_url was asked for, allowed or not (tests and automation).
const std::string& last_url_request();

// Asks the app to quit at the end of this frame (the window closes); headless runs only log it.
void request_quit();
// Number of quit requests so far (tests and automation).
int quit_requests();

}  // namespace eng
