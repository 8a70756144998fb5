# Sources compiled on their own in a unity build: each defines a file-local
# name (in an anonymous namespace, static, or a macro) that another source of
# the same target defines too, or one that hides a name another source's
# headers declare (an operator on a standard type hides the one a header
# gives). Paths relative to the top folder.
set(KWVD_UNITY_SKIP
)
