/*
 * Feeds small XML texts to XmlDocument::Parse and compares the outcome with an expected string,
 * pointer or message. Most checks go through one path: a text is copied to a writable heap block,
 * parsed there, and the tree is flattened by DumpTree, or the error is returned behind an "error:
 * " prefix, so that success and failure are compared as plain strings. Parse writes into the block
 * and the node names point into it, so a block must outlive the document parsed from it. The tests
 * that call Parse directly look at what a dump can't show: the changed bytes, addresses, lookups,
 * depth and reuse of one document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xml/xml_document.h"
#include "xml_test_support.h"

namespace {

// The text in a heap block of exactly its size plus the terminator, so that
// a read past the end shows under the address sanitizer.
std::unique_ptr<char[]> ExactCopy(const std::string& text)
{
    // new char[] without an initializer leaves the bytes undefined, so the terminator has to be
    // stored by hand below. For "<a/>" the block is 5 bytes: 4 of text and index 4 for the null.
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    // Copies by length, not up to a null, so the block always matches text.size() whatever the
    // text contains.
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// The tree of a successful parse, or "error: <message>".
std::string ParseToDump(const std::string& text, const char* const* textElements = nullptr)
{
    // Declared before the document so that it is destroyed after it: locals go in reverse order,
    // and the nodes' names point into this block. The dump is built into a string of its own
    // before either is gone, so the result may leave the function.
    std::unique_ptr<char[]> buffer = ExactCopy(text);
    XmlDocument document;
    // A null textElements, the default, names no text elements; inline tags then become child
    // nodes, as in "<a>x <b>1</b> y</a>", which dumps as a="x  y"(b="1").
    if (!document.Parse(buffer.get(), textElements))
        return std::string("error: ") + (document.error != nullptr ? document.error : "<null>");
    // An EXPECT, because the ASSERT macros return without a value and so don't compile in a
    // function that returns a string.
    EXPECT_EQ(document.error, nullptr);
    return DumpTree(document.root);
}

// One row of a table. what appears only in the failure output, so it should tell the row from its
// neighbours; text and result are built from literals up to their first null, so a row written as
// a plain literal can't hold a null byte.
struct ReaderCase {
    const char* what;
    std::string text;
    std::string result;  // DumpTree of the root, or "error: <message>"
};

// The table is built at the first call and shared after that; the reference stays valid until the
// program ends.
const std::vector<ReaderCase>& ReaderCases()
{
    // When adding rows, mind that a \x escape in a literal takes in all hex digits that follow it:
    // "\xA9" directly before a letter such as b would be read as one longer number. Expected bytes
    // for references above U+FFFF come from the surrogate pair: &#1114111; is 0x10FFFF, less
    // 0x10000 gives 0xFFFFF, split into 0xDBFF and 0xDFFF, and each half is written as three
    // bytes, ED AF BF and ED BF BF.
    static const std::vector<ReaderCase> cases = {
        // Element tree and values.
        {"declarations and white space before the root; attributes dropped",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?other x?>\n <kml xmlns=\"http://www.opengis.net/kml/2.2\">\n</kml>",
         "kml"},
        {"a value starts at its first non-space byte and keeps trailing space", "<a> A </a>", "a=\"A \""},
        {"white space only gives no value", "<a> \t\r\n\v\f</a>", "a"},
        {"nothing between the tags gives no value", "<a></a>", "a"},
        {"an empty CDATA section gives an empty value", "<a><![CDATA[]]></a>", "a=\"\""},
        {"CDATA keeps a < and references as written", "<name><![CDATA[a<b &amp; c]]></name>",
         "name=\"a<b &amp; c\""},
        {"tab and line feed end a name like a blank", "<a\tx=\"1\"><b\ny=\"2\">v</b></a>", "a(b=\"v\")"},
        {"children in document order, white space between them ignored",
         "<r>\n <a>1</a>\n <b/>\n <a>2</a>\n</r>", "r(a=\"1\",b,a=\"2\")"},
        {"what follows the root is not looked at", "<a>x</a><b>", "a=\"x\""},
        {"bytes after an empty root are not looked at", "<a/>garbage <", "a"},
        {"a slash inside a name is kept", "<a/b>x</a/b>", "a/b=\"x\""},
        {"a processing instruction before a child is skipped", "<a><?pi x?><b/></a>", "a(b)"},
        {"a label name with a < fails at the enclosing close tag", "<r><name>a<b</name></r>",
         "error: Node close tag mismatch"},

        // Mixed content: every piece of character data, joined.
        {"text and CDATA sections joined", "<a>x<![CDATA[y]]>z<![CDATA[]]><![CDATA[&amp;]]></a>",
         "a=\"xyz&amp;\""},
        {"a CDATA section split around ]]>", "<a><![CDATA[x]]]]><![CDATA[>y]]></a>", "a=\"x]]>y\""},
        {"text beside a CDATA section, as in an href", "<href>a?b=1<![CDATA[&]]>c=2</href>",
         "href=\"a?b=1&c=2\""},
        {"text around a child joins into the parent's value", "<a>x <b>1</b> y</a>", "a=\"x  y\"(b=\"1\")"},
        {"processing instructions inside content are skipped", "<a>x<?pi a>b?>y<?pi?></a>", "a=\"xy\""},
        {"a processing instruction alone in content", "<a><?pi?></a>", "a"},
        {"white space alone after the last piece is left out", "<a><![CDATA[x]]> \n<!-- c --> </a>",
         "a=\"x\""},
        {"white space between pieces is kept", "<a><![CDATA[x]]> <![CDATA[y]]>\t<b/>\nz</a>",
         "a=\"x y\t\nz\"(b)"},
        {"white space in CDATA is never left out", "<a> <![CDATA[ x ]]> </a>", "a=\" x \""},
        {"white space written as references is kept", "<a> &#32;&#9;x&#10; </a>", "a=\" \tx\n \""},
        {"references to white space alone", "<a>&#32;</a><b><![CDATA[x]]> &#10; </b>", "a=\" \""},
        {"white space alone after CDATA with a reference in it is kept", "<a><![CDATA[x]]> &#10; </a>",
         "a=\"x \n \""},
        {"an empty CDATA section then text", "<a><![CDATA[]]> x</a>", "a=\" x\""},

        // Line ends: CR LF and a CR alone read as LF, in text and in CDATA;
        // a reference to CR stays a CR.
        {"CR LF and a lone CR in a text become LF", "<a>1\r\n2\r3\n4\r\r\n5\r</a>", "a=\"1\n2\n3\n4\n\n5\n\""},
        {"line ends in a text with references", "<a>&amp;\r\n&lt;\r&#13;\r\n&#xD;&#10;</a>",
         "a=\"&\n<\n\r\n\r\n\""},
        {"line ends in a CDATA section", "<a><![CDATA[x\r\ny\rz]]></a>", "a=\"x\ny\nz\""},
        {"a CR before a comment and an LF after it are two line ends", "<a>x\r<!-- c -->\ny</a>",
         "a=\"x\n\ny\""},
        {"a CR at the end of a text before a child", "<a>x\r<b/></a>", "a=\"x\n\"(b)"},

        // Byte-order mark, comments, document type declarations.
        {"a UTF-8 byte-order mark is skipped", "\xEF\xBB\xBF<?xml version=\"1.0\"?><kml/>", "kml"},
        {"a byte-order mark elsewhere is text", "<a>\xEF\xBB\xBF</a>", "a=\"\xEF\xBB\xBF\""},
        {"comments before the root, between children and before text are skipped",
         "<!-- head --><r><!-- a --><a>1</a><!-- b --> <b><!--c-->2</b><!----></r>", "r(a=\"1\",b=\"2\")"},
        {"text pieces separated by a comment are one value", "<coordinates>1,2<!-- x -->,0</coordinates>",
         "coordinates=\"1,2,0\""},
        {"joined pieces keep their white space", "<a> x <!-- y --> z <!--w--></a>", "a=\"x  z \""},
        {"text, comment, white space, child", "<a>x<!--c-->\n<b/></a>", "a=\"x\n\"(b)"},
        {"a comment may hold markup, quotes and dashes", "<a><!-- <b>t</b> & ' -- - --></a>", "a"},
        {"<!--> does not end its own comment", "<a><!-->x--></a>", "a"},
        {"a document type with an internal subset is skipped",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [\n <!ENTITY e \"a>b\">\n <!-- ] ' > -->\n]>\n<kml/>", "kml"},
        {"a document type with a quoted > is skipped", "<!DOCTYPE kml SYSTEM 'x>y.dtd'><kml/>", "kml"},
        {"a document type inside content is skipped", "<a><!DOCTYPE x><b/></a>", "a(b)"},

        // Tags.
        {"empty-element tags have no value and no children",
         "<Style><Icon/><name a=\"1\"/><b /><c\t/></Style>", "Style(Icon,name,b,c)"},
        {"an empty-element root", "<kml/>", "kml"},
        {"white space before the > of a close tag", "<a><b>x</b >\n</a\r\n\t>", "a(b=\"x\")"},
        {"a > inside a quoted attribute value does not end the tag",
         "<a b=\">\" c = '>>' d=\"'\">x</a>", "a=\"x\""},
        {"a quote outside an attribute value is a plain byte", "<it's>x</it's>", "it's=\"x\""},
        {"an unclosed quote keeps the first > as the tag's end", "<a b=\"x>y</a>", "a=\"y\""},

        // References.
        {"the five named references", "<a>&amp;&lt;&gt;&quot;&apos;</a>", "a=\"&<>\"'\""},
        {"decimal and hexadecimal references", "<a>&#65;&#x42;&#x0063;&#233;&#xe9;&#xE9;</a>",
         "a=\"ABc\xC3\xA9\xC3\xA9\xC3\xA9\""},
        {"references at the UTF-8 length boundaries", "<a>&#127;&#128;&#x7FF;&#x800;&#xFFFF;</a>",
         "a=\"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\""},
        {"references above U+FFFF become two 3-byte surrogates", "<a>&#x1F600;&#1114111;</a>",
         "a=\"\xED\xA0\xBD\xED\xB8\x80\xED\xAF\xBF\xED\xBF\xBF\""},
        {"what is no decodable reference stays as written",
         "<a>a & b &c &amp &#0; &#xD800; &#xDFFF; &#x110000; &#X41; &#; &#x; &#12a; &#99999999999; &AMP;</a>",
         "a=\"a & b &c &amp &#0; &#xD800; &#xDFFF; &#x110000; &#X41; &#; &#x; &#12a; &#99999999999; &AMP;\""},
        {"a decoded & starts no second reference", "<a>&#38;amp; &&amp;</a>", "a=\"&amp; &&\""},
        {"a reference at the end of a text", "<a>x &amp;</a>", "a=\"x &\""},
        {"an unfinished reference at the end of a text", "<a>x &amp</a>", "a=\"x &amp\""},
        {"references around comments", "<a>&amp;<!-- &lt; -->&gt;</a>", "a=\"&>\""},
        {"names are not decoded", "<a&amp;b>x</a&amp;b>", "a&amp;b=\"x\""},

        // The messages.
        {"an empty text", "", "error: < missing"},
        {"only white space", "  \r\n", "error: < missing"},
        {"only a declaration", "<?xml version=\"1.0\"?>", "error: < missing"},
        {"only a byte-order mark", "\xEF\xBB\xBF", "error: < missing"},
        {"only a comment", "<!-- c -->", "error: < missing"},
        {"text before the root", "x<a/>", "error: < missing"},
        {"the text ends after a start tag", "<a>", "error: < missing"},
        {"the text ends inside a text", "<a>text", "error: < missing"},
        {"the text ends after a child", "<a><b/>", "error: < missing"},
        {"the text ends after a CDATA section", "<a><![CDATA[x]]>", "error: < missing"},
        {"a CDATA section without its end", "<a><![CDATA[x]]", "error: < missing"},
        {"a processing instruction without its end in content", "<a>x<?pi > </a>", "error: > missing"},
        {"a start tag without >", "<a", "error: > missing"},
        {"a close tag without >", "<a></a", "error: > missing"},
        {"a declaration without >", "<?xml version", "error: > missing"},
        {"a close tag without > where a start tag is expected", "</a", "error: > missing"},
        {"an unclosed quote and no >", "<a b=\"x", "error: > missing"},
        {"a comment without its end before the root", "<!-- c", "error: > missing"},
        {"a comment without its end in content", "<a><!-- c </a>", "error: > missing"},
        {"a comment without its end inside a text", "<a>x<!-- c </a>", "error: > missing"},
        {"a document type whose subset is not closed", "<!DOCTYPE kml [ <!ENTITY e \"x\"> <kml/>",
         "error: > missing"},
        {"a close tag first", "</a>", "error: </ unexpected"},
        {"a close tag after a declaration", "<?xml?>\n</kml>", "error: </ unexpected"},
        {"a close tag of another name", "<a></b>", "error: Node close tag mismatch"},
        {"a close tag differing in case", "<a></A>", "error: Node close tag mismatch"},
        {"a close tag with a longer name", "<a></ab>", "error: Node close tag mismatch"},
        {"a close tag with a shorter name", "<ab></a>", "error: Node close tag mismatch"},
        {"a close tag with more than white space after its name", "<a></a b>",
         "error: Node close tag mismatch"},
        {"crossed close tags", "<a><b></a></b>", "error: Node close tag mismatch"},
    };
    return cases;
}

}  // namespace

// Rows are independent, since ParseToDump makes a new block and document for each; a row that
// differs is reported by its what and the loop goes on to the next.
TEST(XmlReader, ReadsEachCaseAsTabled)
{
    for (const ReaderCase& c : ReaderCases())
        EXPECT_EQ(ParseToDump(c.text), c.result) << c.what;
}

// Elements whose content is text, inline markup included, as KML's names and
// descriptions are.
TEST(XmlReader, KeepsTheMarkupOfTextElementsAsWritten)
{
    // The list ends with a null pointer, which stands in for a count. Names are given without a
    // prefix: "name" also covers <kml:name>, as a row below shows.
    static const char* const kText[] = {"name", "d", nullptr};
    // Keeping markup does not mean copying the content byte for byte. In the row with the <p> tag,
    // the tags stay as typed, even "</p >", while &amp; becomes &, the CDATA section gives its
    // bare content <3>, the comment vanishes and the line end after the last tag is left out.
    const ReaderCase cases[] = {
        {"inline markup between text", "<name>Areia <b>fina</b> e limpa</name>",
         "name=\"Areia <b>fina</b> e limpa\""},
        {"an empty-element tag as written", "<r><d>a<br/>b<br />c</d></r>", "r(d=\"a<br/>b<br />c\")"},
        {"tags with attributes and nesting, the content by the same rule",
         "<d><p class=\"x>y\">1 &amp; <i>2</i><![CDATA[<3>]]><!-- c --> </p >\r\n</d>",
         "d=\"<p class=\"x>y\">1 & <i>2</i><3> </p >\""},
        {"white space inside a kept element is kept", "<d> <b> x </b> </d>", "d=\"<b> x </b>\""},
        {"the local name counts", "<r><kml:name><kml:b>x</kml:b></kml:name><other><b/></other></r>",
         "r(kml:name=\"<kml:b>x</kml:b>\",other(b))"},
        {"line ends in kept tags read as LF", "<d><a\r\nhref='u'>x</a></d>", "d=\"<a\nhref='u'>x</a>\""},
        {"a kept element must close", "<d><b>x</i></d>", "error: Node close tag mismatch"},
        {"a kept element cut off", "<d><b>x", "error: < missing"},
        {"a kept start tag without >", "<d><b", "error: > missing"},
    };
    for (const ReaderCase& c : cases)
        EXPECT_EQ(ParseToDump(c.text, kText), c.result) << c.what;

    // The depth limit also counts elements kept as markup. With <d> there are 301 open elements
    // and no close tag, so the expected message also shows that the limit is reported before the
    // end of the text, which would give "< missing".
    std::string deep = "<d>";
    for (int i = 0; i < 300; ++i)
        deep += "<b>";
    EXPECT_EQ(ParseToDump(deep, kText), "error: Nesting too deep");
}

// Builds a document type in which each entity names the one before it ten times. l0 is 3 bytes, l1
// 30, and l9 would be 3 * 10^9 bytes, from a text of about 600 bytes. The expansion has to be
// stopped by its size, as the input itself is small.
std::string BillionLaughs()
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [\n <!ENTITY l0 \"lol\">\n";
    // Level i refers to level i - 1, so l0 must be declared ahead of the loop; for i = 1 the line
    // holds &l0; ten times.
    for (int i = 1; i <= 9; ++i) {
        text += " <!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            text += "&l" + std::to_string(i - 1) + ";";
        text += "\">\n";
    }
    return text + "]>\n<kml><name>&l9;</name></kml>";
}

// The general entities of the file's own document type; nothing fetched.
TEST(XmlReader, ExpandsTheEntitiesOfTheInternalSubset)
{
    // name is a text element here so that markup coming out of &ref; stays in the value; otherwise
    // its <i> would become a child node.
    static const char* const kText[] = {"name", nullptr};
    // Shared by the rows that start with it. org is declared twice and the first declaration
    // counts. ref shows the two stages: at the declaration &#60; becomes < and &#38; becomes &,
    // leaving <i>x</i> &#60; as replacement text; at the use, the tags are read as markup and the
    // remaining &#60; gives a plain <.
    const std::string head = "<!DOCTYPE kml [<!ENTITY org \"Turismo &amp; Lazer\"> <!ENTITY n \"&org; (&#x50;T)\">"
                             "<!ENTITY el \"<name>x</name>\"><!ENTITY ext SYSTEM \"http://example.org/e\">"
                             "<!ENTITY % pe \"p\"><!ENTITY org \"second\"><!-- <!ENTITY c \"c\"> -->"
                             "<!ENTITY ref \"&#60;i>x&#60;/i> &#38;#60;\"><!ENTITY q '\"'>]>";
    // The self-reference and the nested entities end in the same message: a loop has no message of
    // its own.
    const ReaderCase cases[] = {
        {"a declared entity, one naming another, character references in a value",
         head + "<r><a>&org;</a><b>&n;</b></r>", "r(a=\"Turismo & Lazer\",b=\"Turismo & Lazer (PT)\")"},
        {"markup in a replacement text is read as markup", head + "<r>&el;</r>", "r(name=\"x\")"},
        {"references decoded where declared become markup where used", head + "<r><name>&ref;</name></r>",
         "r(name=\"<i>x</i> <\")"},
        {"external, parameter, undeclared and commented-out entities stay as written",
         head + "<r><a>&ext; &pe; %pe; &none; &c;</a></r>", "r(a=\"&ext; &pe; %pe; &none; &c;\")"},
        {"no expansion in tags, comments, CDATA sections, processing instructions",
         head + "<r a=\"&org;\"><a><!-- &org; --><![CDATA[&org;]]><?pi &org;?></a></r>", "r(a=\"&org;\")"},
        {"a quote in a value", head + "<r><a>&q;</a></r>", "r(a=\"\"\")"},
        {"a reference to itself", "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><r>&a;</r>",
         "error: entity expansion too large"},
        {"a billion laughs", BillionLaughs(), "error: entity expansion too large"},
        {"a document type without entities", "<!DOCTYPE r [<!ELEMENT r ANY>]><r>&a;</r>", "r=\"&a;\""},
    };
    for (const ReaderCase& c : cases)
        EXPECT_EQ(ParseToDump(c.text, kText), c.result) << c.what;
}

// Pins down which bytes Parse overwrites: the byte that ends a start tag's name and the > that
// ends a tag. Names can therefore be pointers into the text, while values, which may be decoded or
// joined, are not written back to it.
TEST(XmlReader, CutsNamesInPlaceAndLeavesTextsAlone)
{
    const std::string text =
        "<?xml v=\"1\"?><r a=\"1\"><b\tx='>'>t &amp; u</b ><c/><d /><e><![CDATA[z]]></e></r>tail";
    // The length is passed because the literal holds nulls, at which the one-argument constructor
    // would stop. Each null replaces one byte, so both strings have the same size: <c/> becomes <c
    // and two nulls, whereas <d /> loses its blank and its > but keeps the slash. A digit must not
    // follow \0 directly, or it would be read as part of the octal escape.
    const std::string expected(
        "<?xml v=\"1\"?><r\0a=\"1\"\0<b\0x='>'\0t &amp; u</b \0<c\0\0<d\0/\0<e\0<![CDATA[z]]></e\0</r\0tail",
        text.size());
    std::unique_ptr<char[]> buffer = ExactCopy(text);
    XmlDocument document;
    ASSERT_TRUE(document.Parse(buffer.get()));

    // Compared by length again, to reach past the first null as far as "tail", which follows the
    // root and must be unchanged.
    EXPECT_EQ(std::string(buffer.get(), text.size()), expected);
    // Compares addresses, not characters: the declaration takes 13 bytes and the < one more, so
    // the root's name must start at offset 14 of the block. The search runs on text, since the
    // block no longer has the blank after r.
    EXPECT_EQ(document.root->name, buffer.get() + text.find("r a"));
    // Stops the test on another count, because the lines below index items up to 3.
    ASSERT_EQ(document.root->children.count, 4);
    EXPECT_EQ(document.root->children.items[0]->name, buffer.get() + text.find("b\t"));
    // "&amp;" is still undecoded in the block, as the comparison above shows, so this value has to
    // come from other memory; hence the comparison by content.
    EXPECT_STREQ(document.root->children.items[0]->value, "t & u");
    EXPECT_STREQ(document.root->children.items[3]->value, "z");
}

// Lookup is by the whole name, in exact case, among direct children; of two children called name,
// the earlier is returned.
TEST(XmlReader, FindChildYieldsTheFirstExactMatch)
{
    std::unique_ptr<char[]> buffer = ExactCopy("<r><name>1</name><Name>2</Name><name>3</name><b/></r>");
    XmlDocument document;
    ASSERT_TRUE(document.Parse(buffer.get()));
    XmlNode* root = document.root;

    // An ASSERT, since the next line dereferences the result.
    ASSERT_NE(root->FindChild("name"), nullptr);
    EXPECT_STREQ(root->FindChild("name")->value, "1");
    EXPECT_STREQ(root->FindChild("Name")->value, "2");
    EXPECT_EQ(root->FindChild("NAME"), nullptr);
    // A mere prefix of a child's name is no match.
    EXPECT_EQ(root->FindChild("nam"), nullptr);
    // b is found but has no children, so a lookup in an empty list has to yield null too.
    EXPECT_EQ(root->FindChild("b")->FindChild("name"), nullptr);
}

TEST(XmlReader, AcceptsNesting256DeepAndRefuses257)
{
    // nested(2) gives <n><n>x</n></n>: well-formed at any depth, so depth alone decides whether
    // the text parses.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<n>";
        text += "x";
        for (int i = 0; i < depth; ++i)
            text += "</n>";
        return text;
    };
    std::unique_ptr<char[]> deep = ExactCopy(nested(256));
    XmlDocument document;
    ASSERT_TRUE(document.Parse(deep.get()));
    const XmlNode* node = document.root;
    int depth = 1;
    // Each level but the innermost has exactly one child. The count starts at 1 for the root, so
    // 255 steps down lead to 256, and the loop ends at the node that holds x.
    while (node->children.count == 1) {
        node = node->children.items[0];
        ++depth;
    }
    EXPECT_EQ(depth, 256);
    EXPECT_STREQ(node->value, "x");

    EXPECT_EQ(ParseToDump(nested(257)), "error: Nesting too deep");
    // Hostile input far deeper than any stack could recurse.
    std::string opens;
    // 600,000 bytes of start tags without a close tag. The message must be the one for depth, not
    // "< missing", so the limit takes effect before the missing end is noticed.
    for (int i = 0; i < 200000; ++i)
        opens += "<n>";
    EXPECT_EQ(ParseToDump(opens), "error: Nesting too deep");
}

// Every prefix of a document that uses each construct, in a block that ends
// exactly at its terminator: each fails with a message and reads nothing
// beyond the end.
TEST(XmlReader, FailsCleanlyOnTextCutOffAnywhere)
{
    // Must end with the root's close tag: what follows the root is not read, so with anything
    // after it some prefixes would parse and the loop below would fail.
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE kml [<!ENTITY e \"]>\">]>\n<!-- c -->"
        "<kml xmlns=\"k\"><Document><name>A &amp; B&#x1F600;&#233;<!-- x --> C</name>"
        "<Style id='s>1'><Icon/></Style><Placemark><description><![CDATA[<b>x</b>]]></description>"
        "<Point><coordinates>1,2<!--z-->,0</coordinates></Point></Placemark></Document ></kml>";
    // The messages that a cut may lead to. Those for depth, entity expansion and memory are left
    // out on purpose: getting one of them here fails the test.
    const std::vector<std::string> messages = {"< missing", "> missing", "</ unexpected",
                                               "Node close tag mismatch"};
    // Runs from the empty text to the one that lacks only the final >; the complete text is parsed
    // after the loop.
    for (size_t length = 0; length < text.size(); ++length) {
        std::unique_ptr<char[]> buffer = ExactCopy(text.substr(0, length));
        XmlDocument document;
        ASSERT_FALSE(document.Parse(buffer.get())) << length;
        // Has to stop the test, because the search below compares strings with error, and
        // comparing a std::string with a null pointer is undefined.
        ASSERT_NE(document.error, nullptr) << length;
        EXPECT_NE(std::find(messages.begin(), messages.end(), document.error), messages.end())
            << length << ": " << document.error;
    }
    // Shows that the uncut text is valid, so the failures above are due to the cut. &#x1F600;
    // appears as the surrogates 0xD83D and 0xDE00, three bytes each, and &#233; as C3 A9.
    EXPECT_EQ(ParseToDump(text),
              "kml(Document(name=\"A & B\xED\xA0\xBD\xED\xB8\x80\xC3\xA9 C\",Style(Icon),"
              "Placemark(description=\"<b>x</b>\",Point(coordinates=\"1,2,0\"))))");
}

// One document is used for a failed and then a successful parse; nothing of the first may remain.
// Both blocks are declared before the document and so outlive it.
TEST(XmlReader, ParsingAgainReplacesTheTreeAndTheError)
{
    std::unique_ptr<char[]> bad = ExactCopy("<a></b>");
    std::unique_ptr<char[]> good = ExactCopy("<c>1</c>");
    XmlDocument document;
    EXPECT_EQ(document.root, nullptr);
    EXPECT_EQ(document.error, nullptr);
    ASSERT_FALSE(document.Parse(bad.get()));
    EXPECT_STREQ(document.error, "Node close tag mismatch");
    ASSERT_TRUE(document.Parse(good.get()));
    EXPECT_EQ(document.error, nullptr);
    EXPECT_EQ(DumpTree(document.root), "c=\"1\"");
}
