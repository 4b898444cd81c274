# The game's outside addresses, each set once here and used by the game, the desktop metadata,
# the Debian package and the man page alike. All three may stay empty: the game then links to
# the pages it ships with (the About page, the privacy policy), and the metadata names none.
#
#   -DQUORILA_HOMEPAGE=https://...        the game's home page, where its web build is published
#                                        (the metainfo's screenshots are its docs/*.png)
#   -DQUORILA_CONTACT=someone@host        the address players write to
#   -DQUORILA_PRIVACY_POLICY=https://...  a published privacy policy, opened in place of the copy
#                                        the game ships with

set(QUORILA_HOMEPAGE "" CACHE STRING "The game's home page (https), empty for none")
set(QUORILA_CONTACT "" CACHE STRING "The contact e-mail address, empty for none")
set(QUORILA_PRIVACY_POLICY "" CACHE STRING
    "The privacy policy's address (https), empty for the copy shipped with the game")

# The addresses go unescaped into C++ strings, XML, troff and a Debian control file, so only
# the characters of a plain address are let in; and the names reserved for examples and tests
# (RFC 2606) are refused, since they lead nowhere.
set(_url "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/%+,;=:@!$()*-]*)?$")
set(_mail "^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
set(_reserved "(^|[.@/])(example\\.(com|net|org)|[^./]+\\.(example|invalid|test|localhost))([:/]|$)")
foreach(setting QUORILA_HOMEPAGE QUORILA_PRIVACY_POLICY QUORILA_CONTACT)
  set(value "${${setting}}")
  if(value STREQUAL "")
    continue()
  endif()
  if(setting STREQUAL "QUORILA_CONTACT")
    set(pattern "${_mail}")
    set(kind "an e-mail address")
  else()
    set(pattern "${_url}")
    set(kind "an https address without a query")
  endif()
  string(TOLOWER "${value}" lower)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${setting} must be ${kind} (or empty): ${value}")
  endif()
  if(lower MATCHES "${_reserved}")
    message(FATAL_ERROR "${setting} names a reserved example address, which leads nowhere: ${value}")
  endif()
endforeach()

set(QUORILA_ADDRESS_DEFINITIONS QUORILA_HOMEPAGE="${QUORILA_HOMEPAGE}"
    QUORILA_CONTACT="${QUORILA_CONTACT}" QUORILA_PRIVACY_POLICY="${QUORILA_PRIVACY_POLICY}")
