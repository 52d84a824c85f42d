#pragma once
// Releasing the objects of a registry list. Destroying an id object can
// notify the objects that refer to it, and their reactions may walk the very
// list being emptied; so the list is empty before any object goes, and the
// objects go one by one, last first.

#include <vector>

template <typename T> void ReleaseAll(std::vector<T>& list)
{
    std::vector<T> old;
    old.swap(list);
    while (!old.empty())
        old.pop_back();
}
