#pragma once
// The year window's words in the person's language: the catalogue of words
// (messages/words.json, shared with the page's views and the law's
// answers) compiled in.
// The window description holds the Chinese; in English the catalogue's
// texts replace them, object by object. The phrases the window puts
// together come from the catalogue in either language, the window's own
// first, then the ones it shares with the page.
//
//   YearWords words(YearWords::Language::kEnglish);
//   words.Say("said", {{"year", "2024"}, {"withheld", "55.00"}, {"take_home", "9945.00"}})
//     -> "2024: 55.00 yuan withheld in the year, 9945.00 yuan taken home."

#include <QLocale>
#include <QString>
#include <initializer_list>
#include <utility>

#include "answers/law_messages.h"

class QWidget;

class YearWords {
public:
    enum class Language { kChinese, kEnglish };

    explicit YearWords(Language language = Language::kChinese) : language_(language) {}

    // Reads the catalogue of words now, on any thread, before or after the
    // application is made; otherwise it is read when first needed. Once.
    static void ReadCatalogue();

    // English where the person's first language of the two is English;
    // Chinese where it is Chinese, and for any other, as designed.
    static Language ForLocale(const QLocale& locale);

    Language language() const { return language_; }
    bool English() const { return language_ == Language::kEnglish; }
    answers::Language ForAnswers() const {
        return English() ? answers::Language::kEnglish : answers::Language::kChinese;
    }

    // The phrase KEY with each {name} filled in. A phrase the catalogue
    // lacks is a fault of the program: it is warned of and said as its key.
    QString Say(const char* key, std::initializer_list<std::pair<const char*, QString>> figures = {}) const;
    // A month by its number: 3月, or Mar.
    QString Month(int month) const;

    // The window description's texts in this language: in English the
    // catalogue's for each object of WINDOW it names (nothing in Chinese,
    // the description's own).
    void Apply(QWidget* window) const;

private:
    Language language_;
};
