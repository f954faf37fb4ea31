// The text types every component works with: kelm_string (a byte text copied by value),
// kelm_stringlist (an ordered list of texts) and kelm_stringlistIterator.
//
// Nothing here throws on bad input: positions and indexes outside the text or the list are
// clamped or read as an empty text, so component code can take device replies apart without
// checking every length first.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

class kelm_string {
public:
    kelm_string() = default;
    kelm_string(const char* text);  // null counts as an empty text
    kelm_string(const std::string& text);
    kelm_string(std::string&& text) noexcept;
    // A number in the given base (2 to 36), filled on the left with `fill` up to `width`
    // characters. A fill of '\0' means no filling.
    kelm_string(int value, char fill = ' ', unsigned width = 0, int base = 10);

    kelm_string& operator=(const char* text);
    kelm_string& operator+=(const kelm_string& text);
    kelm_string& operator+=(const char* text);
    kelm_string& operator+=(int value);   // appended in decimal
    kelm_string& operator+=(char c);
    kelm_string& append(const kelm_string& text);

    int length() const { return static_cast<int>(text_.size()); }
    bool isEmpty() const { return text_.empty(); }
    const char* c_str() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    operator const char*() const { return text_.c_str(); }
    explicit operator int() const { return toInt(); }
    // The character at pos; '\0' outside the text.
    char operator[](int pos) const;

    // The leading decimal number (after optional blanks and a sign); 0 when there is none.
    int toInt() const;
    // The first run of digits anywhere in the text ("R5" gives 5); a '-' right before it counts
    // only at the start of the text or after white space. 0 when the text holds no digit.
    int firstInt() const;

    // A copy with every occurrence of the lowest-numbered placeholder %1 to %9 still present
    // replaced by x; unchanged when none is left.
    kelm_string arg(const kelm_string& x) const;
    kelm_string arg(const char* x) const;
    kelm_string arg(int value, char fill = ' ', unsigned width = 0, int base = 10) const;

    // left becomes the text before the first c, right the text after it; without c, left is the
    // whole text and right is empty.
    void split(char c, kelm_string& left, kelm_string& right) const;

    // Position of the first occurrence at or after start; -1 when none. caseSensitive false
    // compares as lower() does for a text, and ASCII letters without case for a character.
    int find(char c, int start = 0, bool caseSensitive = true) const;
    int find(const kelm_string& text, int start = 0, bool caseSensitive = true) const;
    bool startsWith(const kelm_string& text) const;
    bool endsWith(const kelm_string& text) const;

    // A lower-case copy: every letter that kelm_utf8::lower knows (Latin, Greek, Cyrillic,
    // Armenian, fullwidth Latin), the same in every locale; bytes that are no UTF-8 stay as they
    // are, and the copy may differ in length ("İ" gives "i").
    kelm_string lower() const;
    // An upper-case copy of the ASCII letters; every other byte stays as it is.
    kelm_string upper() const;
    // A copy without leading and trailing white space, inner runs made one blank.
    kelm_string simplifyWhiteSpace() const;
    // The first n bytes (all when n exceeds the length, none when n < 0); for a byte limit on a
    // text that is shown or stored, truncatedToBytes.
    kelm_string left(int n) const;
    // The text shortened to at most maxBytes bytes for a byte limit (a slot's record, a fixed
    // buffer): it ends on a whole UTF-8 character, so it may be up to three bytes shorter than
    // the limit. The whole text when it fits; empty when maxBytes < 1.
    kelm_string truncatedToBytes(int maxBytes) const;
    // The last n characters.
    kelm_string right(int n) const;
    // n characters from pos (n < 0: up to the end).
    kelm_string mid(int pos, int n = -1) const;

    // In place: every character a becomes b.
    kelm_string& replace(char a, char b);
    // In place: every occurrence of from becomes to (an empty from changes nothing).
    kelm_string& replace(const kelm_string& from, const kelm_string& to);
    // In place: removes n characters from pos; parts outside the text are ignored.
    kelm_string& remove(int pos, int n);

    friend bool operator==(const kelm_string& a, const kelm_string& b) { return a.text_ == b.text_; }
    friend bool operator==(const kelm_string& a, const char* b) { return a.text_ == (b ? b : ""); }
    friend bool operator==(const char* a, const kelm_string& b) { return b == a; }
    // Equal when the text is exactly that number in decimal ("12" == 12, "012" != 12).
    friend bool operator==(const kelm_string& a, int b);
    friend bool operator==(int a, const kelm_string& b) { return b == a; }
    friend bool operator!=(const kelm_string& a, const kelm_string& b) { return !(a == b); }
    friend bool operator!=(const kelm_string& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const kelm_string& b) { return !(b == a); }
    friend bool operator!=(const kelm_string& a, int b) { return !(a == b); }
    friend bool operator!=(int a, const kelm_string& b) { return !(b == a); }
    // Byte-wise order (map keys).
    friend bool operator<(const kelm_string& a, const kelm_string& b) { return a.text_ < b.text_; }

    friend kelm_string operator+(const kelm_string& a, const kelm_string& b);
    friend kelm_string operator+(const kelm_string& a, const char* b);
    friend kelm_string operator+(const char* a, const kelm_string& b);
    friend kelm_string operator+(const kelm_string& a, int b);
    friend kelm_string operator+(const kelm_string& a, char b);

private:
    std::string text_;
};

class kelm_stringlist;

// Walks the items of a kelm_stringlist in order.
class kelm_stringlistIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = kelm_string;
    using difference_type = std::ptrdiff_t;
    using pointer = const kelm_string*;
    using reference = const kelm_string&;

    kelm_stringlistIterator() = default;
    explicit kelm_stringlistIterator(std::vector<kelm_string>::const_iterator at) : at_(at) {}
    const kelm_string& operator*() const { return *at_; }
    const kelm_string* operator->() const { return &*at_; }
    kelm_stringlistIterator& operator++() { ++at_; return *this; }
    kelm_stringlistIterator operator++(int) { kelm_stringlistIterator was = *this; ++at_; return was; }
    friend bool operator==(const kelm_stringlistIterator& a, const kelm_stringlistIterator& b) { return a.at_ == b.at_; }
    friend bool operator!=(const kelm_stringlistIterator& a, const kelm_stringlistIterator& b) { return a.at_ != b.at_; }

private:
    std::vector<kelm_string>::const_iterator at_;
};

class kelm_stringlist {
public:
    kelm_stringlist() = default;
    // The items of text between the separators, as fromString.
    kelm_stringlist(const kelm_string& text, char separator);

    // Replaces the items by those between the separators of text; an empty text gives an empty
    // list, and "a,,b" gives three items.
    kelm_stringlist& fromString(const kelm_string& text, char separator);
    // The items joined with the separator.
    kelm_string toString(char separator) const;

    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    // Item i; an empty text outside the list (negative i included).
    const kelm_string& operator[](int i) const;

    kelm_stringlist& operator<<(const kelm_string& item);
    kelm_stringlist& operator<<(const kelm_stringlist& items);
    kelm_stringlist& operator+=(const kelm_string& item) { return *this << item; }
    kelm_stringlist& operator+=(const kelm_stringlist& items) { return *this << items; }
    // The list becomes the one item text.
    kelm_stringlist& operator=(const kelm_string& text);
    kelm_stringlist& operator=(const char* text) { return *this = kelm_string(text); }

    // Index of the first item equal to text, -1 when none.
    int find(const kelm_string& text, bool caseSensitive = true) const;
    // How many items equal value.
    int valueCount(const kelm_string& value) const;
    // The value of the first item of the form name=value; empty when none.
    kelm_string getNamedParam(const kelm_string& name) const;

    void clear() { items_.clear(); }
    // Removes item i; an index outside the list changes nothing.
    void deleteItem(int i);
    // Item i becomes text; a list shorter than i + 1 is first filled with empty items so that
    // no write is lost. A negative index, or one of 65536 and more, changes nothing.
    void replaceItem(const kelm_string& text, int i);
    // Cuts the list to n items or fills it up to n (at most 65536) with fill.
    void setCount(int n, const kelm_string& fill = kelm_string());
    // Sorts byte-wise; numeric true sorts by the leading number first (ids "2" before "10").
    void sort(bool numeric = false);

    kelm_stringlistIterator begin() const { return kelm_stringlistIterator(items_.begin()); }
    kelm_stringlistIterator end() const { return kelm_stringlistIterator(items_.end()); }

    friend bool operator==(const kelm_stringlist& a, const kelm_stringlist& b) { return a.items_ == b.items_; }
    friend bool operator!=(const kelm_stringlist& a, const kelm_stringlist& b) { return !(a == b); }

private:
    std::vector<kelm_string> items_;
};
