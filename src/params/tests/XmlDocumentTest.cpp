// The facade's own contract, run on every engine of the build.

#include "params/XmlDocument.h"
#include "params/TextUtf.h"
#include "params/tests/EngineNames.h"

#include <gtest/gtest.h>

namespace {

class XmlDocumentTest : public ::testing::TestWithParam<XmlEngine> {
protected:
    CXmlDocument Load(const std::string& utf8) {
        CXmlDocument doc(GetParam());
        doc.LoadUtf8(utf8);
        return doc;
    }
    ParamErrc LoadFailure(const std::string& utf8) {
        CXmlDocument doc(GetParam());
        try {
            doc.LoadUtf8(utf8);
        } catch (const CParamError& e) {
            EXPECT_FALSE(doc.IsLoaded());
            return e.Code();
        }
        ADD_FAILURE() << "loaded: " << utf8;
        return ParamErrc::kPlatform;
    }
};

const char kCyrillic[] = "\xD0\x92\xD0\xBE\xD1\x80\xD0\xBE\xD1\x82\xD0\xB0 \xE2\x84\x96"
                         "1 \xF0\x9F\x93\xB7"; // "Ворота №1" and a camera emoji (a surrogate pair)

TEST_P(XmlDocumentTest, UnicodeTextSurvivesUtf16LoadEditAndSerialisation) {
    CXmlDocument doc(GetParam());
    doc.LoadUtf16(
        Utf8ToUtf16(std::string("<joystick><name>") + kCyrillic + "</name><b/></joystick>"));
    EXPECT_EQ(doc.SelectSingleNode("//name").Text(), kCyrillic);

    doc.SelectSingleNode("//b").SetText(kCyrillic);
    CXmlDocument again(GetParam());
    again.LoadUtf16(doc.SerializeUtf16());
    EXPECT_EQ(again.SelectSingleNode("//b").Text(), kCyrillic);
    CXmlDocument fromUtf8(GetParam());
    fromUtf8.LoadUtf8(doc.SerializeUtf8());
    EXPECT_EQ(fromUtf8.SelectSingleNode("//name").Text(), kCyrillic);
}

TEST_P(XmlDocumentTest, EscapesAreDecodedOnReadAndRestoredOnWrite) {
    CXmlDocument doc = Load("<r><a>&lt;x&gt; &amp; &#x416;&#1078;</a><b><![CDATA[<raw>]]></b></r>");
    EXPECT_EQ(doc.SelectSingleNode("//a").Text(), "<x> & \xD0\x96\xD0\xB6");
    EXPECT_EQ(doc.SelectSingleNode("//b").Text(), "<raw>");

    doc.SelectSingleNode("//a").SetText("1 < 2 & \"3\"");
    CXmlDocument again(GetParam());
    again.LoadUtf8(doc.SerializeUtf8());
    EXPECT_EQ(again.SelectSingleNode("//a").Text(), "1 < 2 & \"3\"");
}

TEST_P(XmlDocumentTest, TextThatIsNotOneWellFormedDocumentIsRefused) {
    for (const char* text :
         {"", "   ", "plain text", "<a>", "<a></b>", "<a/><b/>", "<a/>tail", "<a>&undefined;</a>",
          "x<a/>", "<a/>x<!--c-->", "<a x=1/>", "<1a/>", "<a x='1' x='2'/>", "<a>&#0;</a>",
          "<a b='&#xD800;'/>", "<a>\x01</a>",
          // Comments: the end is looked for after the opening, "--" is never inside one,
          // and markup inside an attribute value opens nothing.
          "<a><!--></a>", "<a><!---></a>", "<a><!-- x -- y --></a>", "<a><!-- x ---></a>",
          "<r><a b=\"<!--\"/>&#1;&bogus;<c d=\"-->\"/></r>", "<a b='<'/>",
          // After the root: only white space, comments and processing instructions.
          "<a/>>", "<a/>hello>", "<a/><!DOCTYPE a>", "<a/><![CDATA[x]]>", "<a/><!--->", "<a/><b>",
          "<a/></a>",
          // Instructions need a target; "xml" is only the declaration at the very start.
          "<? x?><a/>", "<a/><?xml version='1.0'?>",
          "<?xml version='1.0'?><?xml version='1.0'?><a/>", "<?XML version='1.0'?><a/>",
          "<a><?xml-no?><?Xml x?></a>", "<!ELEMENT a ANY><a/>", "<a>]]></a>"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LoadFailure(text), ParamErrc::kNotWellFormed);
    }
    CXmlDocument doc(GetParam());
    EXPECT_THROW(doc.LoadUtf16(u""), CParamError);
}

// What both engines accept around and inside the root element.
TEST_P(XmlDocumentTest, CommentsAndInstructionsAroundTheRootAreAccepted) {
    for (const char* text :
         {"<a/><?l <?>", "<?xml version='1.0'?>\n<!----><a/>\n<!-- - -->\t<?pi x?> ",
          "<a b='-->' c='?>'><!-- <b> --><?x <c>?>]]<![CDATA[<d>]]]]></a>",
          "\xEF\xBB\xBF<a>&#x10FFFF;&#9;</a>", "<a><?xml-stylesheet x?></a>"}) {
        SCOPED_TRACE(text);
        CXmlDocument doc(GetParam());
        EXPECT_NO_THROW(doc.LoadUtf8(text));
        CXmlDocument again(GetParam());
        EXPECT_NO_THROW(again.LoadUtf8(doc.SerializeUtf8()));
    }
}

// One element with a hundred thousand attributes loads (and a repeated name is found)
// in one pass over the names, not one per pair (a minute per load when it was pairwise).
TEST_P(XmlDocumentTest, ManyAttributesLoadAndARepeatIsFound) {
    if (GetParam() != XmlEngine::kPugixml)
        GTEST_SKIP() << "the check under test is the native engine's own";
    std::string attributes;
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + std::to_string(i) + "='1'";
    EXPECT_EQ(Load("<r" + attributes + "/>").DocumentElement().Attribute("a99999"), "1");
    EXPECT_EQ(LoadFailure("<r" + attributes + " a5='2'/>"), ParamErrc::kNotWellFormed);
}

// No entity of a DTD is ever expanded and nothing external read: the text is refused.
TEST_P(XmlDocumentTest, DocumentTypeDeclarationsAreRefusedNotExpanded) {
    const char* const texts[] = {
        "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]><joystick>&lol3;</joystick>",
        "<?xml version=\"1.0\"?>\n<!-- host -->\n<!DOCTYPE joystick SYSTEM \"file:///etc/passwd\">"
        "<joystick/>",
        "<!DOCTYPE joystick [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><joystick>&x;</joystick>",
        "<!DOCTYPE joystick><joystick/>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LoadFailure(text), ParamErrc::kDtdRefused);
        CXmlDocument doc(GetParam());
        EXPECT_THROW(doc.LoadUtf16(Utf8ToUtf16(text)), CParamError);
    }
    // Only a real declaration counts: the words inside a comment or text are harmless.
    EXPECT_EQ(Load("<!-- <!DOCTYPE x> --><a>&lt;!DOCTYPE</a>").SelectSingleNode("/a").Text(),
              "<!DOCTYPE");
}

TEST_P(XmlDocumentTest, AFailedLoadLeavesNothingBehind) {
    CXmlDocument doc = Load("<joystick><rec/></joystick>");
    EXPECT_THROW(doc.LoadUtf8("<broken"), CParamError);
    EXPECT_FALSE(doc.IsLoaded());
    EXPECT_TRUE(doc.SelectNodes("//rec").empty());
}

TEST_P(XmlDocumentTest, NodeNavigation) {
    CXmlDocument doc = Load("<r><e a=\"\" b=\"x\">t1<c/>t2<!--note--><d>in</d></e><w> </w></r>");
    CXmlNode e = doc.SelectSingleNode("/r/e");
    ASSERT_TRUE(e);
    EXPECT_TRUE(e.IsElement());
    EXPECT_EQ(e.Name(), "e");
    EXPECT_EQ(e.Attribute("a"), std::optional<std::string>(""));
    EXPECT_EQ(e.Attribute("b"), std::optional<std::string>("x"));
    EXPECT_EQ(e.Attribute("missing"), std::nullopt);
    EXPECT_EQ(e.Text(), "t1t2in"); // comments are not text

    CXmlNodeList children = e.Children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].Text(), "t1");
    EXPECT_EQ(children[0].Name(), "");
    EXPECT_FALSE(children[0].IsElement());
    EXPECT_EQ(children[1].Name(), "c");
    EXPECT_EQ(children[2].Text(), "t2");
    EXPECT_EQ(children[3].Name(), "d");
    EXPECT_TRUE(e.HasChildren());
    EXPECT_FALSE(children[1].HasChildren());
    EXPECT_EQ(children[3].Parent(), e);
    EXPECT_EQ(e.Parent(), doc.DocumentElement());
    EXPECT_FALSE(doc.DocumentElement().Parent());
    EXPECT_NE(children[1], children[3]);

    // A white-space-only element has no child node in either engine.
    CXmlNode w = doc.SelectSingleNode("/r/w");
    EXPECT_FALSE(w.HasChildren());
    EXPECT_FALSE(w.SelectSingleNode("child::node()"));

    CXmlNode copy = children[3];
    children.clear();
    EXPECT_EQ(copy.Text(), "in"); // a handle stays usable after its list is gone
}

TEST_P(XmlDocumentTest, SetTextReplacesAllChildrenAndEmptyLeavesNone) {
    CXmlDocument doc = Load("<r><j>1<x/>2</j></r>");
    CXmlNode j = doc.SelectSingleNode("//j");
    j.SetText("12");
    EXPECT_EQ(j.Text(), "12");
    EXPECT_EQ(j.Children().size(), 1u);
    j.SetText("");
    EXPECT_FALSE(j.HasChildren());
    EXPECT_TRUE(doc.SelectSingleNode("//r[j='']"));
    EXPECT_FALSE(j.SelectSingleNode("child::node()"));
}

TEST_P(XmlDocumentTest, RejectedExpressionsThrow) {
    CXmlDocument doc = Load("<r/>");
    for (const char* xpath : {"//r[", "", "r/@@x", "count(("}) {
        SCOPED_TRACE(xpath);
        try {
            doc.SelectNodes(xpath);
            ADD_FAILURE() << "accepted";
        } catch (const CParamError& e) {
            EXPECT_EQ(e.Code(), ParamErrc::kBadQuery);
        }
    }
}

// Nesting far deeper than any stack allows recursion: either the engine refuses the text
// or every operation works; the process never crashes.
TEST_P(XmlDocumentTest, DeepNestingIsRefusedOrHandledWithoutRecursion) {
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a b=\"1\">";
    text += "deep";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    CXmlDocument doc(GetParam());
    try {
        doc.LoadUtf8(text);
    } catch (const CParamError& e) {
        EXPECT_EQ(e.Code(), ParamErrc::kNotWellFormed);
        return;
    }
    EXPECT_EQ(doc.DocumentElement().Text(), "deep");
    EXPECT_NE(doc.SerializeUtf8().find(">deep<"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, XmlDocumentTest, ::testing::ValuesIn(EnginesUnderTest()),
                         EngineParamName);

} // namespace
