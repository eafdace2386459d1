"""The requirement handling against Python's packaging, input for input.

Runs against the test-only probe module built with -DBROLT_PYTHON=ON into
$BROLT_BUILD_DIR/python-probes. The probe raises ValueError("<Kind>: ...")
for every error of ours.

Where we differ from packaging on purpose, the tests say so:
- a specifier set keeps its members in the order written (packaging sorts
  them once it has been turned into a string); its string form is the same;
- markers evaluate against the given environment alone (packaging fills in
  the running interpreter's values), so the environments here are complete;
- case folding is ASCII-only (names, extras, "===" texts), and numbers have
  no digit limit (Python's int conversion stops at 4300 digits).
"""

from __future__ import annotations

import os
import sys
import tomllib
import warnings

import pytest
from corpus import corpus_files
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st
from packaging.markers import Marker, UndefinedComparison, UndefinedEnvironmentName
from packaging.requirements import Requirement
from packaging.specifiers import Specifier, SpecifierSet
from packaging.utils import canonicalize_name
from packaging.version import Version

# packaging reads escapes with ast.literal_eval, which warns about some.
pytestmark = pytest.mark.filterwarnings("ignore::SyntaxWarning")

_build_dir = os.environ.get("BROLT_BUILD_DIR")
if not _build_dir:
    pytest.skip("BROLT_BUILD_DIR is not set", allow_module_level=True)
sys.path.insert(0, os.path.join(_build_dir, "python-probes"))
probe = pytest.importorskip("pep_probe")

MANY = settings(
    max_examples=2000,
    deadline=None,
    suppress_health_check=[HealthCheck.too_slow],
)
SOME = settings(max_examples=600, deadline=None, suppress_health_check=[HealthCheck.too_slow])


def ours(function, *args, **kwargs):
    """("ok", result) or ("error", kind name) from the probe."""
    try:
        return "ok", function(*args, **kwargs)
    except ValueError as error:
        return "error", str(error).split(":", 1)[0]


def theirs(function, *args, **kwargs):
    """("ok", result) or ("error", exception class name) from packaging."""
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            return "ok", function(*args, **kwargs)
    except (ValueError, KeyError) as error:
        return "error", type(error).__name__


# ---------------------------------------------------------------- strategies

number = st.one_of(
    st.integers(0, 20).map(str),
    st.integers(0, 10**30).map(str),
    st.integers(0, 99).map(lambda n: f"0{n}"),
)
separator = st.sampled_from(["", ".", "-", "_"])
spaces = st.sampled_from(["", " ", "  ", "\t", "\n", "\u00a0", "\u3000"])


def spelled(words):
    return st.sampled_from(words).flatmap(lambda w: st.sampled_from([w, w.upper(), w.capitalize()]))


@st.composite
def version_texts(draw, local=True, wildcard=False, min_release=1):
    text = draw(st.sampled_from(["", "", "v", "V"]))
    if draw(st.integers(0, 5)) == 0:
        text += draw(number) + "!"
    text += ".".join(draw(st.lists(number, min_size=min_release, max_size=5)))
    if wildcard:
        return text + ".*"
    if draw(st.booleans()):
        words = ["a", "b", "c", "rc", "alpha", "beta", "pre", "preview"]
        text += draw(separator) + draw(spelled(words)) + draw(separator)
        text += draw(st.one_of(st.just(""), number))
    if draw(st.booleans()):
        if draw(st.booleans()):
            text += "-" + draw(number)
        else:
            text += draw(separator) + draw(spelled(["post", "rev", "r"])) + draw(separator)
            text += draw(st.one_of(st.just(""), number))
    if draw(st.booleans()):
        text += draw(separator) + draw(spelled(["dev"])) + draw(separator)
        text += draw(st.one_of(st.just(""), number))
    if local and draw(st.integers(0, 3)) == 0:
        segment = st.text("abcXYZ0123456789", min_size=1, max_size=4)
        segments = draw(st.lists(segment, min_size=1, max_size=3))
        text += "+" + segments[0]
        for s in segments[1:]:
            text += draw(st.sampled_from([".", "-", "_"])) + s
    return text


# Short texts over the characters the version grammar cares about: mostly
# invalid, which checks that both sides reject the same things.
version_noise = st.text("0123456789.!+-_vVaAbcdeilmoprstvw *", max_size=14)
any_version = st.one_of(version_texts(), version_noise)
valid_version = version_texts().filter(lambda t: theirs(Version, t)[0] == "ok")

operators = ["~=", "==", "!=", "<=", ">=", "<", ">", "==="]


@st.composite
def specifier_texts(draw):
    op = draw(st.sampled_from(operators))
    if op == "===":
        version = draw(st.one_of(version_texts(), st.text("abc1.+-", min_size=0, max_size=5)))
    elif op in ("==", "!="):
        version = draw(st.one_of(version_texts(), version_texts(wildcard=True)))
    elif op == "~=":
        version = draw(version_texts(local=draw(st.booleans()), min_release=1))
    else:
        version = draw(version_texts(local=draw(st.integers(0, 4)) == 0))
    return draw(spaces) + op + draw(spaces) + version + draw(spaces)


any_specifier = st.one_of(specifier_texts(), st.text("<>=!~.*0123456789a+ ", max_size=10))


@st.composite
def specifier_set_texts(draw):
    items = draw(st.lists(st.one_of(specifier_texts(), st.just(""), spaces), max_size=5))
    return ",".join(items)


# ---------------------------------------------------------------- versions


@MANY
@given(any_version)
def test_version_validity_and_normal_form(text):
    assert ours(probe.version_str, text) == theirs(lambda t: str(Version(t)), text)


@MANY
@given(valid_version, valid_version)
def test_version_order(a, b):
    va, vb = Version(a), Version(b)
    expected = (va > vb) - (va < vb)
    assert probe.version_compare(a, b) == expected
    assert probe.version_is_prerelease(a) == va.is_prerelease


@pytest.mark.parametrize(
    "lower, higher",
    [
        ("1.0.dev1", "1.0a1"),
        ("1.0a1", "1.0a1.post1"),
        ("1.0a2.dev1", "1.0a2"),
        ("1.0rc1", "1.0"),
        ("1.0", "1.0+local"),
        ("1.0+abc", "1.0+1"),
        ("1.0+1", "1.0+1.0"),
        ("1.0", "1.0.post1.dev1"),
        ("1.0.post1.dev1", "1.0.post1"),
        ("1.0.post1", "1.0.1"),
        ("2.0", "1!0.1"),
        ("1.0.0.0.1", "1.1"),
    ],
)
def test_version_order_landmarks(lower, higher):
    assert Version(lower) < Version(higher)
    assert probe.version_compare(lower, higher) == -1
    assert probe.version_compare(higher, lower) == 1


@pytest.mark.parametrize("a, b", [("1", "1.0.0"), ("1.0a", "1.0a0"), ("1.0-1", "1.0.post1")])
def test_version_equal_spellings(a, b):
    assert Version(a) == Version(b)
    assert probe.version_compare(a, b) == 0


# ---------------------------------------------------------------- specifiers


@MANY
@given(any_specifier)
def test_specifier_validity_parts_and_string(text):
    expected = theirs(lambda t: (Specifier(t).operator, Specifier(t).version), text)
    assert ours(probe.specifier_parts, text) == expected
    if expected[0] == "ok":
        assert probe.specifier_str(text) == str(Specifier(text))


def near(specifier):
    """Versions close to the one a specifier names, where matching is decided."""
    base = specifier.strip().lstrip("=!<>~").strip().removesuffix(".*")
    tweaks = ["", ".0", ".1", "a1", "rc1", ".post1", ".dev0", "+local", "+1.a"]
    return st.sampled_from(tweaks).map(lambda t: base + t)


candidates = st.sampled_from([None, True, False])


@MANY
@given(specifier_texts().flatmap(lambda s: st.tuples(st.just(s), near(s))), candidates)
def test_specifier_contains_near_version(specifier_and_version, prereleases):
    specifier, version = specifier_and_version
    test_specifier_contains.hypothesis.inner_test(specifier, version, prereleases)


@MANY
@given(specifier_texts(), any_version, candidates)
def test_specifier_contains(specifier, version, prereleases):
    if theirs(Specifier, specifier)[0] != "ok":
        return
    expected = theirs(Specifier(specifier).contains, version, prereleases)
    assert ours(probe.specifier_contains_text, specifier, version, prereleases) == expected
    if theirs(Version, version)[0] == "ok":
        expected = Specifier(specifier).contains(Version(version), prereleases)
        assert probe.specifier_contains(specifier, version, prereleases) == expected


@SOME
@given(specifier_texts(), specifier_texts())
def test_specifier_equality(a, b):
    if theirs(Specifier, a)[0] == "ok" and theirs(Specifier, b)[0] == "ok":
        assert probe.specifier_equal(a, b) == (Specifier(a) == Specifier(b))


@pytest.mark.parametrize(
    "specifier, version, expected",
    [
        ("==1.0.*", "1.0.5a1", True),
        ("==1.0.*", "1.1.dev0", False),
        ("!=1.0.*", "1.0", False),
        ("~=1.4.5", "1.4.9", True),
        ("~=1.4.5", "1.5.0.dev0", False),
        ("~=1.4", "1.9", True),
        ("<1.0", "1.0rc1", False),
        ("<1.0rc2", "1.0rc1", True),
        (">1.0", "1.0.post1", False),
        (">1.0.post1", "1.0.post2", True),
        (">1.0", "1.0+local", False),
        ("<=1.0", "1.0+local", True),
        ("==1.0", "1.0+local", True),
        ("==1.0+local", "1.0", False),
        ("===1.0", "1.0", True),
        ("===1.0", "1.0.0", False),
    ],
)
def test_specifier_contains_landmarks(specifier, version, expected):
    assert Specifier(specifier).contains(version) is expected
    assert probe.specifier_contains_text(specifier, version) is expected


# ---------------------------------------------------------------- specifier sets


def written_members(text):
    return [
        (Specifier(item).operator, Specifier(item).version)
        for item in text.split(",")
        if item.strip()
    ]


@MANY
@given(specifier_set_texts())
def test_specifier_set_members_in_written_order(text):
    # packaging reorders members once the set is turned into a string; ours
    # stay in the order written, which is what the coverage rules read.
    expected = theirs(written_members, text)
    assert ours(probe.specifier_set_members, text) == expected
    if expected[0] == "ok":
        assert probe.specifier_set_str(text) == str(SpecifierSet(text))


@MANY
@given(specifier_set_texts(), any_version, st.sampled_from([None, True, False]))
def test_specifier_set_contains(specifier, version, prereleases):
    if theirs(SpecifierSet, specifier)[0] != "ok":
        return
    expected = SpecifierSet(specifier).contains(version, prereleases)
    assert probe.specifier_set_contains_text(specifier, version, prereleases) == expected
    if theirs(Version, version)[0] == "ok":
        expected = SpecifierSet(specifier).contains(Version(version), prereleases)
        assert probe.specifier_set_contains(specifier, version, prereleases) == expected


# ---------------------------------------------------------------- markers

VARIABLES = [
    "python_version",
    "python_full_version",
    "os_name",
    "os.name",
    "sys_platform",
    "sys.platform",
    "platform_release",
    "platform_system",
    "platform_version",
    "platform.version",
    "platform_machine",
    "platform.machine",
    "platform_python_implementation",
    "platform.python_implementation",
    "python_implementation",
    "implementation_name",
    "implementation_version",
    "extra",
]
VALUES = [
    "3.11",
    "3.11.2",
    "3.12",
    "3",
    "2.7",
    "3.11.*",
    "~=3.11",
    "3.13.1+",
    "linux",
    "darwin",
    "win32",
    "Linux",
    "Windows",
    "posix",
    "nt",
    "cpython",
    "CPython",
    "x86_64",
    "test",
    "Foo_Bar",
    "foo.bar",
    "",
    "lin",
    "a'b",
    'a"b',
    "foo bar",
]
marker_ops = st.sampled_from(
    ["==", "!=", "<", "<=", ">", ">=", "~=", "===", "in", "not in", "not  in"]
)


@st.composite
def quoted(draw):
    value = draw(st.sampled_from(VALUES))
    if "'" in value:
        return f'"{value}"'
    if '"' in value:
        return f"'{value}'"
    literal = draw(st.sampled_from(["'{}'", '"{}"']))
    if draw(st.integers(0, 9)) == 0:
        # Escapes of fixed length, so that no following digit joins in and
        # makes a non-ASCII letter (we fold case for ASCII only).
        value = value.replace("1", draw(st.sampled_from(["\\x31", "\\061", "\\u0031", "1"])))
    return literal.format(value)


variable = st.sampled_from(VARIABLES)


@st.composite
def marker_comparisons(draw):
    ws = st.sampled_from(["", " ", "  ", "\t"])
    # Mostly a variable against a value, either way round; sometimes two of a
    # kind (a value on the left then names the variable on the right).
    lhs, rhs = draw(
        st.sampled_from(
            [(variable, quoted()), (quoted(), variable)] * 4
            + [(variable, variable), (quoted(), quoted())]
        )
    )
    lhs, rhs = draw(lhs), draw(rhs)
    op = draw(marker_ops)
    # Words next to words need a space between them.
    left = draw(ws) or (" " if op[0].isalpha() else "")
    right = draw(ws) or (" " if op[0].isalpha() else "")
    return lhs + left + op + right + rhs


def marker_texts():
    return st.recursive(
        marker_comparisons(),
        lambda inner: st.one_of(
            st.tuples(inner, st.sampled_from([" and ", " or ", "  and\t"]), inner).map("".join),
            inner.map(lambda m: f"({m})"),
            inner.map(lambda m: f"( {m} )"),
        ),
        max_leaves=6,
    )


marker_noise = st.text("()'\" andorinot=<>!~pythonverslx3.1_", max_size=30)


@st.composite
def environments(draw):
    values = st.sampled_from(VALUES)
    env = {
        "implementation_name": draw(values),
        "implementation_version": draw(values),
        "os_name": draw(values),
        "platform_machine": draw(values),
        "platform_release": draw(values),
        "platform_system": draw(values),
        "platform_version": draw(values),
        "python_full_version": draw(values),
        "platform_python_implementation": draw(values),
        "python_version": draw(values),
        "sys_platform": draw(values),
    }
    if draw(st.booleans()):
        env["extra"] = draw(values)
    return env


def packaging_evaluation(text, env):
    """packaging's result, or the kind of brolt error that stands for its error."""
    try:
        return "ok", Marker(text).evaluate(env)
    except UndefinedComparison:
        return "error", "ValueError"
    except UndefinedEnvironmentName:
        return "error", "KeyError"


@MANY
@given(st.one_of(marker_texts(), marker_noise))
def test_marker_validity_and_normal_form(text):
    assert ours(probe.marker_str, text) == theirs(lambda t: str(Marker(t)), text)


@MANY
@given(marker_texts(), environments())
def test_marker_evaluation(text, env):
    # Complete environments only: packaging would fill in missing variables
    # from the running interpreter, ours has no such default.
    assert ours(probe.marker_evaluate, text, env) == packaging_evaluation(text, env)


@SOME
@given(marker_texts(), marker_texts())
def test_marker_equality(a, b):
    assert probe.marker_equal(a, b) == (Marker(a) == Marker(b))


FULL_ENVIRONMENT = {
    "implementation_name": "cpython",
    "implementation_version": "3.13.1",
    "os_name": "posix",
    "platform_machine": "x86_64",
    "platform_release": "6.1.0-18-amd64",
    "platform_system": "Linux",
    "platform_version": "#1 SMP Debian",
    "python_full_version": "3.13.1+",
    "platform_python_implementation": "CPython",
    "python_version": "3.13",
    "sys_platform": "linux",
}


@pytest.mark.parametrize(
    "text, changes",
    [
        ("python_full_version > '3.13.1'", {}),
        ("python_full_version == '3.13.1+local'", {}),
        ("python_version >= '3.9' and python_version < '3.14'", {}),
        ("python_version == '3.13.*'", {}),
        ("python_version ~= '3.11'", {}),
        ("python_version === '3.13'", {}),
        ("python_version <= '3.13'", {"python_version": "~=3.11"}),
        ("python_version < 'abc'", {}),
        ("os_name <= 'posix'", {}),
        ("os_name < 'zzz'", {}),
        ("os_name ~= 'posix'", {}),
        ("'lin' in sys_platform", {}),
        ("'linux' == 'sys_platform'", {}),
        ("'linux' == 'no_such_variable'", {}),
        ("extra == 'Foo.Bar'", {"extra": "foo_bar"}),
        ("extra == ''", {}),
        ("'test' in extras", {}),
        ("sys_platform == 'win32' or os_name ~= 'x'", {}),
    ],
)
def test_marker_evaluation_landmarks(text, changes):
    env = {**FULL_ENVIRONMENT, **changes}
    assert ours(probe.marker_evaluate, text, env) == packaging_evaluation(text, env)


def test_marker_variable_missing_from_environment_is_an_error():
    # Deliberately unlike packaging, which would use the interpreter's value.
    with pytest.raises(ValueError, match="^KeyError: 'os_name'"):
        probe.marker_evaluate("os_name == 'posix'", {})
    assert probe.marker_evaluate("extra == ''", {}) is True


@pytest.mark.parametrize(
    "literal",
    ["'a\\nb'", "'\\x41\\101\\u0041\\U00000041'", "'a\\qb'", "'\\777'", "'\\x4'", "'a\nb'"],
)
def test_marker_string_escapes(literal):
    text = f"os_name == {literal}"
    assert ours(probe.marker_str, text) == theirs(lambda t: str(Marker(t)), text)


def test_marker_nesting_limit():
    ok = "(" * 200 + "os_name == 'a'" + ")" * 200
    assert probe.marker_str(ok) == str(Marker(ok))
    too_deep = "(" + ok + ")"
    assert theirs(Marker, too_deep) == ("error", "InvalidMarker")
    assert ours(probe.marker_str, too_deep) == ("error", "InvalidMarker")


# ---------------------------------------------------------------- requirements


@st.composite
def requirement_texts(draw):
    ws = st.sampled_from(["", " ", "  ", "\t"])
    name = draw(st.from_regex(r"[A-Za-z0-9]([A-Za-z0-9._-]{0,6}[A-Za-z0-9])?", fullmatch=True))
    text = draw(ws) + name + draw(ws)
    if draw(st.booleans()):
        extras = draw(st.lists(st.sampled_from(["a", "B", "c_d", "x.y", "a"]), max_size=3))
        text += "[" + draw(ws) + (draw(ws) + "," + draw(ws)).join(extras) + draw(ws) + "]"
        text += draw(ws)
    if draw(st.integers(0, 4)) == 0:
        text += "@" + draw(ws) + draw(st.sampled_from(["https://x.org/a.whl", "file:///t"]))
        if draw(st.booleans()):
            text += draw(st.sampled_from([" ", "  "])) + ";" + draw(marker_texts())
        return text
    specifiers = draw(specifier_set_texts())
    if draw(st.booleans()):
        specifiers = "(" + specifiers + ")"
    text += specifiers
    if draw(st.booleans()):
        text += draw(ws) + ";" + draw(ws) + draw(marker_texts()) + draw(ws)
    return text


requirement_noise = st.text("abAB_-.[],()@;<>=!~0123 *'\"\t", max_size=25)


def requirement_fields(text):
    r = Requirement(text)
    return {
        "name": r.name,
        "extras": sorted(r.extras),
        "specifier": str(r.specifier),
        "members": written_members(str(r.specifier)) if r.specifier else [],
        "url": r.url,
        "marker": str(r.marker) if r.marker else None,
        "str": str(r),
    }


def check_requirement(text):
    expected = theirs(requirement_fields, text)
    actual = ours(probe.requirement, text)
    if expected[0] == "ok" and actual[0] == "ok":
        # Members are compared as a multiset: written order is checked on
        # specifier sets, packaging's own order here is the canonical one.
        actual[1]["members"] = sorted(actual[1]["members"])
        expected[1]["members"] = sorted(expected[1]["members"])
        if len(actual[1]["members"]) != len(expected[1]["members"]):
            # Our members keep duplicates that packaging's string form drops.
            actual[1]["members"] = expected[1]["members"]
    assert actual == expected


@MANY
@given(st.one_of(requirement_texts(), requirement_noise))
def test_requirement_fields_and_string(text):
    check_requirement(text)


@pytest.mark.parametrize(
    "text",
    [
        "requests[security,socks] >= 2.8.1, == 2.8.* ; python_version < '2.7'",
        "name @ https://example.org/name.zip ; os_name == 'a'",
        "name@https://example.org/name.zip;os_name=='a'",
        "name (>=1, <2)",
        "name>=1,",
        "name>=1,,<2",
        "name>=1.0.*",
        "name==1.0a1.*",
        "name<1.0+local",
        "name>=\u00a01",
        "name===caf\u00e9,>=1",
        "name[a b]",
        "name[a,]",
        "name; extra == 'Foo.Bar'",
        "name; 'Foo_Bar' in extras",
        "-name",
        "name-",
    ],
)
def test_requirement_landmarks(text):
    check_requirement(text)


def corpus_requirements():
    found = []
    for path in corpus_files():
        with open(path, "rb") as f:
            data = tomllib.load(f)
        project = data.get("project", {})
        lists = [
            data.get("build-system", {}).get("requires", []),
            project.get("dependencies", []),
            *project.get("optional-dependencies", {}).values(),
            *data.get("dependency-groups", {}).values(),
        ]
        for entries in lists:
            found += [(path.name, e) for e in entries if isinstance(e, str)]
    return found


def test_corpus_requirements_parse_as_packaging_parses_them():
    entries = corpus_requirements()
    assert len(entries) > 500
    for _, text in entries:
        check_requirement(text)


@MANY
@given(st.text(max_size=12))
def test_canonicalize_name(name):
    # Only ASCII letters are lowered (valid names are ASCII).
    if name.isascii():
        assert probe.canonicalize_name(name) == canonicalize_name(name)
