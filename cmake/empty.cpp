// Keeps a library valid before its folders hold any source.
