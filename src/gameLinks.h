// The web addresses the game opens or shares: settings of the build (CMake cache entries of the same
// names, see the README), with placeholder defaults.
#pragma once

#ifndef PIPPALO_URL_MORE_GAMES_ANDROID
#define PIPPALO_URL_MORE_GAMES_ANDROID "https://example.org/pippalo/more-games/android"
#endif
#ifndef PIPPALO_URL_MORE_GAMES_IOS
#define PIPPALO_URL_MORE_GAMES_IOS "https://example.org/pippalo/more-games/ios"
#endif
#ifndef PIPPALO_URL_TERMS
#define PIPPALO_URL_TERMS "https://example.org/pippalo/terms"
#endif
#ifndef PIPPALO_URL_SHARE_IOS_EN
#define PIPPALO_URL_SHARE_IOS_EN "https://example.org/pippalo/ios/en"
#endif
#ifndef PIPPALO_URL_SHARE_ANDROID_EN
#define PIPPALO_URL_SHARE_ANDROID_EN "https://example.org/pippalo/android/en"
#endif
#ifndef PIPPALO_URL_SHARE_IOS_JP
#define PIPPALO_URL_SHARE_IOS_JP "https://example.org/pippalo/ios/jp"
#endif
#ifndef PIPPALO_URL_SHARE_ANDROID_JP
#define PIPPALO_URL_SHARE_ANDROID_JP "https://example.org/pippalo/android/jp"
#endif

namespace links {
/// The maker's developer page in the Android app store (title scene, more games, on Android).
inline constexpr const char* MORE_GAMES_ANDROID = PIPPALO_URL_MORE_GAMES_ANDROID;
/// The maker's developer page in the iOS App Store (title scene, more games, everywhere else).
inline constexpr const char* MORE_GAMES_IOS = PIPPALO_URL_MORE_GAMES_IOS;
/// The maker's terms-of-use page (terms view).
inline constexpr const char* TERMS = PIPPALO_URL_TERMS;
/// Store links of the English share text.
inline constexpr const char* SHARE_IOS_EN = PIPPALO_URL_SHARE_IOS_EN;
inline constexpr const char* SHARE_ANDROID_EN = PIPPALO_URL_SHARE_ANDROID_EN;
/// Store links of the Japanese share text.
inline constexpr const char* SHARE_IOS_JP = PIPPALO_URL_SHARE_IOS_JP;
inline constexpr const char* SHARE_ANDROID_JP = PIPPALO_URL_SHARE_ANDROID_JP;
} // namespace links
