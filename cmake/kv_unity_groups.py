#!/usr/bin/env python3
"""Packs each target's C++ units into unity batches (cmake/KvFastBuild.cmake).

Reads lines "<target>\t<source>\t<target's folder>" and writes "<target>\t<source>\t<group>" for
every unit that joins a batch; a unit not written is compiled on its own.

A batch is one unit that includes its members in order, so a name a member
gives internal linkage (anonymous namespace, static, a macro) is seen by the
members after it: there it could clash or, worse, win an overload silently.
A unit therefore joins a batch only if it names nothing that the batch's
earlier members define with internal linkage, and only if it makes the same
namespace using-directives as they do. It goes to the first batch with room
that takes it, so a clash costs a second batch rather than a unit of its own.
The scan is lexical and errs on the side of keeping units apart.
"""
import os
import re
import sys
from collections import defaultdict

KEYWORDS = {
    'alignas', 'auto', 'bool', 'char', 'char16_t', 'char32_t', 'class', 'const', 'constexpr', 'consteval',
    'constinit', 'decltype', 'double', 'enum', 'explicit', 'extern', 'float', 'friend', 'inline', 'int',
    'long', 'mutable', 'namespace', 'noexcept', 'operator', 'override', 'return', 'short', 'signed',
    'sizeof', 'static', 'std', 'struct', 'template', 'thread_local', 'typedef', 'typename', 'union',
    'unsigned', 'using', 'void', 'volatile', 'final',
}
TOKEN = re.compile(r'[A-Za-z_]\w*|::|->|[{}();=\[\]<>,.]|\S')
IDENT = re.compile(r'[A-Za-z_]\w*$')


def strip(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', text)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    return re.sub(r'^[ \t]*#[^\n]*(\\\n[^\n]*)*', '', text, flags=re.M)


def declared_names(stmt):
    """The names a namespace-scope declaration introduces (every declarator
    of "int a = 1, b = 2;")."""
    parts, depth, start = [], 0, 0
    for j, t in enumerate(stmt):
        if t in ('(', '[', '{', '<'):
            depth += 1
        elif t in (')', ']', '}', '>'):
            depth = max(0, depth - 1)
        elif t == ',' and depth == 0:
            parts.append(stmt[start:j])
            start = j + 1
    parts.append(stmt[start:])
    names = {declared_name(parts[0])}
    for part in parts[1:]:
        part = [t for t in part if t not in ('*', '&')]
        if part and IDENT.match(part[0]) and part[0] not in KEYWORDS:
            names.add(part[0])
    names.discard(None)
    return names


def declared_name(stmt):
    """The name a namespace-scope declaration introduces, or None."""
    if not stmt or stmt[0] in ('friend', 'static_assert'):
        return None
    if stmt[0] == 'using':
        return stmt[1] if len(stmt) > 2 and stmt[2] == '=' else None
    if stmt[0] == 'template':
        depth, j = 0, 1
        while j < len(stmt):
            if stmt[j] == '<':
                depth += 1
            elif stmt[j] == '>':
                depth -= 1
                if depth == 0:
                    j += 1
                    break
            j += 1
        stmt = stmt[j:]
    if stmt and stmt[0] in ('struct', 'class', 'union', 'enum'):
        rest = [t for t in stmt[1:] if t not in ('class', 'struct', 'final')]
        return rest[0] if rest and IDENT.match(rest[0]) else None
    depth = 0
    for j, t in enumerate(stmt):
        if t == '<':
            depth += 1
        elif t == '>':
            depth = max(0, depth - 1)
        elif depth == 0 and t in ('(', '=', '[', '{'):
            name = stmt[j - 1] if j else ''
            if not IDENT.match(name) or name in KEYWORDS or (j > 1 and stmt[j - 2] == '::'):
                return None
            if t == '(' and j == 1:
                return None  # no type before it: a macro's invocation (TEST_F, ...)
            return name
    last = stmt[-1]
    return last if len(stmt) > 1 and IDENT.match(last) and last not in KEYWORDS else None


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_headers = {}


def project_headers(path, seen=None):
    """The project's headers a file includes, directly or through others."""
    seen = set() if seen is None else seen
    try:
        raw = open(path, encoding='utf-8', errors='replace').read()
    except OSError:
        return seen
    for name in re.findall(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', raw, flags=re.M):
        for base in (os.path.dirname(path), ROOT, os.path.join(ROOT, 'tests')):
            found = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(found):
                if found not in seen:
                    seen.add(found)
                    project_headers(found, seen)
                break
    return seen


def header_names(path):
    if path not in _headers:
        found = scan_file(path)
        _headers[path] = found[0] if found else set()
    return _headers[path]


def scan(path):
    """(internal names with the file defining each, identifiers used,
    using-directives, the unit and its project headers) of one unit. Names a
    header gives internal linkage count for every unit including it."""
    found = scan_file(path)
    if found is None:
        return None
    internal, used, directives = found
    origins = {path} | project_headers(path)
    names = defaultdict(set)
    for name in internal:
        names[name].add(path)
    for header in origins - {path}:
        for name in header_names(header):
            names[name].add(header)
            used.add(name)
    return names, used, directives, origins


def scan_file(path):
    """(internal names, identifiers used, using-directives) of one file."""
    try:
        raw = open(path, encoding='utf-8', errors='replace').read()
    except OSError:
        return None
    internal = set(re.findall(r'^[ \t]*#[ \t]*define[ \t]+(\w+)', raw, flags=re.M))
    tokens = TOKEN.findall(strip(raw))
    used = {t for i, t in enumerate(tokens)
            if IDENT.match(t) and not (i and tokens[i - 1] in ('.', '->', '::'))}
    directives = set()
    stack, stmt = [], []
    enum_body = False
    for t in tokens:
        at_namespace = all(k != 'other' for k in stack)
        if t == '{':
            if stmt[-1:] == ['namespace']:
                kind = 'anon'
            elif 'namespace' in stmt and stmt[0] in ('namespace', 'inline'):
                kind = 'named'
            elif stmt[:1] == ['extern'] and len(stmt) == 2:
                kind = 'named'
            else:
                kind = 'other'
            if kind == 'other' and at_namespace and ('anon' in stack or stmt[:1] == ['static']):
                internal |= declared_names(stmt)
                enum_body = stmt[:1] == ['enum'] and stmt[1:2] not in (['class'], ['struct'])
            stack.append(kind)
            stmt = []
        elif t == '}':
            if stack:
                stack.pop()
            stmt, enum_body = [], False
        elif t == ';':
            if at_namespace:
                if stmt[:2] == ['using', 'namespace']:
                    directives.add(''.join(stmt[2:]))
                elif 'anon' in stack or stmt[:1] == ['static']:
                    internal |= declared_names(stmt)
            stmt = []
        elif enum_body and stack and (not stmt or stmt[-1] == ',') and IDENT.match(t):
            internal.add(t)  # an enumerator of an unscoped enum
            stmt.append(t)
        elif enum_body and t == ',':
            stmt = [',']
        else:
            stmt.append(t)
    return internal, used, frozenset(directives)


def main():
    batch = int(sys.argv[1])
    targets = defaultdict(list)
    owners = defaultdict(set)
    for line in open(sys.argv[2], encoding='utf-8'):
        fields = line.rstrip('\n').split('\t')
        if len(fields) == 3:
            targets[fields[0]].append(fields[1])
            owners[(fields[2], fields[1])].add(fields[0])
    # A source property is one per folder: a unit that two targets of one
    # folder share cannot sit in a batch of each.
    shared = {source for (_, source), ts in owners.items() if len(ts) > 1}
    out = open(sys.argv[3], 'w', encoding='utf-8')
    for target, sources in targets.items():
        batches = []  # [directives, {internal name: defining files}, members]
        for source in sources:
            found = None if source in shared else scan(source)
            if found is None:
                continue
            internal, used, directives, origins = found
            for b in batches:
                if len(b[2]) < batch and b[0] == directives and \
                        not any(b[1][n] - origins for n in used if n in b[1]):
                    for n, files in internal.items():
                        b[1].setdefault(n, set()).update(files)
                    b[2].append(source)
                    break
            else:
                batches.append([directives, {n: set(f) for n, f in internal.items()}, [source]])
        for n, b in enumerate(batches):
            if len(b[2]) > 1:
                for source in b[2]:
                    out.write(f'{target}\t{source}\tkv_{target}_{n}\n')


if __name__ == '__main__':
    main()
