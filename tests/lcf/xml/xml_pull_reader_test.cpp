/*
 * Checks the XML pull reader by turning everything it reports into one line of text. For events,
 * events_of pulls until an error or the end of input and joins what describe gives for each, so a
 * row fixes kinds, contents and order together. Attributes are tested apart, through
 * attributes_of, because an event carries them as a list that is scanned only on request. Input
 * that simply stops inside a tag or an element is an ordinary end, while malformed markup is an
 * error with a byte position.
 */
#include "lcf/xml/xml_pull_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace corvalen::lcf {
namespace {

// One line per event: "<a>", "</a>", "<a/>", "text[...]", "cdata[...]",
// "&name;", the ignored kinds by name, and the error text last, if any.
std::string describe(const XmlEvent& event) {
  const std::string bytes(event.bytes);
  switch (event.kind) {
    // For tags the bytes hold the name alone, so <a x="1"> is described as "<a>".
    case XmlEventKind::StartTag: return "<" + bytes + ">";
    case XmlEventKind::EndTag: return "</" + bytes + ">";
    case XmlEventKind::EmptyElementTag: return "<" + bytes + "/>";
    case XmlEventKind::Text: return "text[" + bytes + "]";
    case XmlEventKind::CData: return "cdata[" + bytes + "]";
    case XmlEventKind::Reference: return "&" + bytes + ";";
    case XmlEventKind::Comment: return "comment";
    case XmlEventKind::Declaration: return "declaration";
    case XmlEventKind::ProcessingInstruction: return "pi";
    case XmlEventKind::Doctype: return "doctype";
    case XmlEventKind::EndOfInput: return "eof";
  }
  // Reached only by a value outside the enumerators; the switch has no default case.
  return "?";
}

std::string events_of(std::string_view document) {
  XmlPullReader reader(document);
  std::string out;
  for (;;) {
    const auto event = reader.next();
    // The blank goes before every piece but the first, the error text included, so expected
    // strings have no blank at the end.
    if (!out.empty()) out += " ";
    if (!event) {
      out += event.error().format_message();
      // The reader stays at the end after an error.
      EXPECT_EQ(reader.next()->kind, XmlEventKind::EndOfInput);
      return out;
    }
    out += describe(*event);
    if (event->kind == XmlEventKind::EndOfInput) {
      // Asking again after the end must give the end again, so a caller may read once too often
      // without harm.
      EXPECT_EQ(reader.next()->kind, XmlEventKind::EndOfInput);
      return out;
    }
  }
}

struct Case {
  std::string_view document;
  // What the describing helper gives.
  std::string_view expected;
};

TEST(XmlPullReader, Events) {
  // A quoted ">" or "/" does not end a tag, and quotes and comments inside a DOCTYPE hide its
  // brackets in the same way. In the CDATA row the content ends in a single "]"; the second one in
  // the expected text is added by describe. A reference is reported without being checked, so "&no
  // such;" and "&;" are events like any other.
  const Case cases[] = {
      {R"(<?xml version="1.0" encoding="Shift_JIS"?><!-- c --><a x="1"><b/>t</a>)",
       "declaration comment <a> <b/> text[t] </a> eof"},
      {"<?xml-stylesheet href='s'?><?pi <data>?><a/>", "pi pi <a/> eof"},
      // The mark is skipped at the very start only.
      {"\xEF\xBB\xBF<a>\xEF\xBB\xBF</a>", "<a> text[\xEF\xBB\xBF] </a> eof"},
      // Text comes raw: blanks and line ends as written.
      {"<a> x\r\n y\r </a>", "<a> text[ x\r\n y\r ] </a> eof"},
      {"<a>1&lt;2&#x41;&no such;&;</a>", "<a> text[1] &lt; text[2] &#x41; &no such; &; </a> eof"},
      {"<a><![CDATA[<b>&amp;]]]></a>", "<a> cdata[<b>&amp;]] </a> eof"},
      {"<a>]]> > '\"</a>", "<a> text[]]> > '\"] </a> eof"},
      {"<a></a \r\n\t>", "<a> </a> eof"},
      {R"(<a x=">" y='"/'>t</a>)", "<a> text[t] </a> eof"},
      {R"(<a x="1"/><b x="/" />)", "<a/> <b/> eof"},
      {"<a:b xmlns:a='u'></a:b>", "<a:b> </a:b> eof"},
      {"<\xFF\xFE></\xFF\xFE>", "<\xFF\xFE> </\xFF\xFE> eof"},
      {"<!DOCTYPE r SYSTEM \"r>.dtd\" [<!ENTITY e \"x>y]\"><!-- ] > --> ]><r/>", "doctype <r/> eof"},
      {"<!---->x<!-- a -- b -->", "comment text[x] comment eof"},
      // The input may end anywhere: open elements and unfinished markup
      // end with it.
      {"", "eof"},
      {"<a><b>text", "<a> <b> text[text] eof"},
      {"<a><b", "<a> eof"},
      {"<a x='1", "eof"},
      {"<a></a", "<a> eof"},
      {"<a></", "<a> eof"},
      {"<a><", "<a> eof"},
      {"<a><!-- x", "<a> eof"},
      {"<a><![CDATA[x", "<a> eof"},
      {"<a><![CDA", "<a> eof"},
      {"<a><!-", "<a> eof"},
      {"<a><!DOCTYPE a [", "<a> eof"},
      {"<a><?xml", "<a> eof"},
      // Elements may follow the first root.
      {"<a/><b></b>", "<a/> <b> </b> eof"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(events_of(c.document), c.expected);
  }
}

TEST(XmlPullReader, Errors) {
  // Events before the fault are still delivered. The position counts from the start of the
  // document and points at the markup at fault: in "<a><b></a>" the end tag begins at byte 6. For
  // a "<" inside a tag it is that "<", at byte 9, and not the start of the tag. Markup keywords
  // are case-sensitive, so "<!doctype" is unknown.
  const Case cases[] = {
      {"<a><b></a>", "<a> <b> XML error: end tag </a> does not match <b> at byte 6"},
      {"<a></a></a>", "<a> </a> XML error: end tag </a> without an open element at byte 7"},
      {"</a>", "XML error: end tag </a> without an open element at byte 0"},
      {"<a></a b>", "<a> XML error: malformed end tag at byte 3"},
      {"<a></>", "<a> XML error: malformed end tag at byte 3"},
      // "&" must be closed by ";" before the next "&", "<" or the end.
      {"<a>x & y</a>", "<a> text[x ] XML error: reference not closed by ';' at byte 5"},
      {"<a>&amp&lt;</a>", "<a> XML error: reference not closed by ';' at byte 3"},
      {"<a>&amp", "<a> XML error: reference not closed by ';' at byte 3"},
      {"< a>", "XML error: missing element name at byte 0"},
      {"<a><=b>", "<a> XML error: missing element name at byte 3"},
      {"<a x='1' <b>", "XML error: unexpected '<' inside the tag <a> at byte 9"},
      {"<!ELEMENT a>", "XML error: unknown markup at byte 0"},
      {"<a><!doctype a></a>", "<a> XML error: unknown markup at byte 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(events_of(c.document), c.expected);
  }
}

// Every attribute of a list, "name=value" each, then the error if any.
std::string attributes_of(XmlAttributeList attributes) {
  std::string out;
  for (;;) {
    // The result has three outcomes: an error, an empty optional at the end of the list, or an
    // attribute.
    const auto attribute = attributes.next();
    if (!attribute) {
      out += attribute.error().format_message();
      // After an error the list reports its end, so a loop that carries on still finishes.
      const auto after = attributes.next();
      EXPECT_TRUE(after && !*after);
      return out;
    }
    if (!*attribute) return out;
    // A blank follows every pair, so the expected strings end in one and an error text joins
    // directly.
    out += std::string((*attribute)->name) + "=" + std::string((*attribute)->value) + " ";
  }
}

TEST(XmlPullReader, AttributesAreScannedOnRequest) {
  // Values come raw, so "&amp;" is not resolved. A "/" counts as the end of an empty tag only
  // right before ">"; in "/ >" it is taken for the start of a name and fails at byte 8. The
  // repeated x is reported at its second name, byte 15, after the first two attributes were
  // delivered.
  const Case cases[] = {
      {R"(<a x="1" y = '&amp;"' z="" b:c='>'>)", "x=1 y=&amp;\" z= b:c=> "},
      {"<a\r\n x='1'\t/>", "x=1 "},
      {"<a>", ""},
      // Errors surface only when the scan reaches them.
      {R"(<a x="1" y="2" x="3">)", "x=1 y=2 XML error: repeated attribute x at byte 15"},
      {R"(<a x="1" ="2">)", "x=1 XML error: expected an attribute name at byte 9"},
      {R"(<a x="1"/ >)", "x=1 XML error: expected an attribute name at byte 8"},
      {"<a x>", "XML error: expected '=' after attribute x at byte 4"},
      {"<a x=1>", "XML error: expected a quoted value for attribute x at byte 5"},
      {"<a x=>", "XML error: expected a quoted value for attribute x at byte 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    XmlPullReader reader(c.document);
    auto event = reader.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(attributes_of(event->attributes), c.expected);
  }
}

TEST(XmlPullReader, AttributeListMadeByHandReportsAnOpenValue) {
  // The reader ends the input at a tag with an open quote, so this error needs a list built
  // directly. The second argument is added to positions: the quote is at 3 in the text, which
  // gives byte 13.
  EXPECT_EQ(attributes_of(XmlAttributeList(" x='1", 10)),
            "XML error: unterminated value of attribute x at byte 13");
}

}  // namespace
}  // namespace corvalen::lcf
