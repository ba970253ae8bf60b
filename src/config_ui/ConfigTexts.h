/*
 * Holds the fixed labels, label suffixes and message texts that the configuration dialog shows, as
 * UTF-8 byte strings that combine directly with std::string.
 */
#pragma once
// The user-visible texts of the configuration dialog, UTF-8.

namespace config_texts {

inline constexpr const char kRoot[] = "Джойстик";
inline constexpr const char kRec[] = "Запись вкл/выкл";
inline constexpr const char kDetect[] = "Детектор вкл/выкл";
inline constexpr const char kCameraGroup[] = "Переключение камер";
inline constexpr const char kScriptGroup[] = "Сценарии";
inline constexpr const char kPresetGroup[] = "Пресеты";

// kButtonSuffix is followed by the button number, while kNoButtonSuffix stands alone when no
// number is set.
inline constexpr const char kButtonSuffix[] = " - кнопка ";
inline constexpr const char kNoButtonSuffix[] = " - нет";

// Caption of the prompts' message box; the two texts after it are the messages shown in it.
inline constexpr const char kMessageCaption[] = "Действие невозможно";
inline constexpr const char kAllBound[] = "Кнопки джойстика назачены всем действиям";
inline constexpr const char kButtonUsed[] = "Данная кнопка джойстика уже использована!";

} // namespace config_texts
