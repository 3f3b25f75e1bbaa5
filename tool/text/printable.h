#ifndef LUMTRA_TEXT_PRINTABLE_H
#define LUMTRA_TEXT_PRINTABLE_H

// A name from a file or the database as a message shows it, in UTF-8: at most
// kShownNameCharacters characters (a hostile file can hold names of
// megabytes, and the front end shows the tool's lines as they come), and
// every byte below 0x20 other than tab, and 0x7F, written as "\xHH" with two
// upper-case hex digits, so that a name cannot move the cursor or send escape
// sequences to the terminal. An absent name, or one that memory cannot be had
// for, shows as "".
class Printable {
public:
    static const int kShownNameCharacters = 1000;

    explicit Printable(const char* text);
    explicit Printable(const char16_t* text);
    ~Printable();
    Printable(const Printable&) = delete;
    Printable& operator=(const Printable&) = delete;

    const char* Text() const { return shown; }

private:
    void Show(const char* text);

    char* converted;  // the UTF-8 form of a UTF-16 name
    char* owned;      // the shown form when it differs from the text
    const char* shown;
};

#endif
