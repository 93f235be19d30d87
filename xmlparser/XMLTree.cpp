#include "XMLTree.h"

#include <iostream>
#include <new>

pugi::xml_node AppendElement(pugi::xml_node parent, const char* name)
{
    pugi::xml_node child = parent.append_child(name);
    if (child && *child.name())
        return child;
    if (child)
        parent.remove_child(child);
    throw std::bad_alloc();
}

void AppendText(pugi::xml_node parent, const char* text)
{
    pugi::xml_node part = parent.append_child(pugi::node_pcdata);
    if (part && part.set_value(text))
        return;
    if (part)
        parent.remove_child(part);
    throw std::bad_alloc();
}

void AppendAttribute(pugi::xml_node node, const char* name, const char* value)
{
    pugi::xml_attribute attribute = node.append_attribute(name);
    if (attribute && *attribute.name() && attribute.set_value(value))
        return;
    if (attribute)
        node.remove_attribute(attribute);
    throw std::bad_alloc();
}

XMLChildIndex* XMLNode::Tree::Indexed(pugi::xml_node_struct* node)
{
    if (node == lastNode)
        return lastIndex;
    if (index.empty())
        return nullptr;
    const auto found = index.find(node);
    if (found == index.end())
        return nullptr;
    lastNode = node;
    lastIndex = found->second.get();
    return lastIndex;
}

XMLChildIndex* XMLNode::Tree::Build(pugi::xml_node_struct* node)
{
    auto built = std::make_unique<XMLChildIndex>();
    for (pugi::xml_node child = pugi::xml_node(node).first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        built->all.push_back(child.internal_object());
    }
    lastNode = node;
    lastIndex = built.get();
    index[node] = std::move(built);
    return lastIndex;
}

void XMLNode::Tree::ChildAppended(pugi::xml_node_struct* parent, pugi::xml_node_struct* child)
{
    const auto found = index.find(parent);
    if (found == index.end())
        return;
    try
    {
        found->second->all.push_back(child);
        if (found->second->named)
            found->second->byName[pugi::xml_node(child).name()].push_back(child);
    }
    catch (const std::bad_alloc&)
    {
        if (lastIndex == found->second.get())
        {
            lastNode = nullptr;
            lastIndex = nullptr;
        }
        // The child stands in the tree all the same: the next query builds
        // the index again.
        index.erase(found);
    }
}

const std::vector<pugi::xml_node_struct*>* XMLChildIndex::Named(const char* name)
{
    if (!named)
    {
        for (pugi::xml_node_struct* child : all)
            byName[pugi::xml_node(child).name()].push_back(child);
        named = true;
    }
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : &found->second;
}

void XMLNode::Tree::Materialise(pugi::xml_node_struct* node)
{
    if (deferred.empty())
        return;
    const auto found = deferred.find(node);
    if (found == deferred.end())
        return;
    const auto [begin, end] = found->second;
    // The range was scanned as a record list: it parses, into the nodes the
    // whole text would have given.
    pugi::xml_node list(node);
    const pugi::xml_parse_result parsed =
        list.append_buffer(source.data() + begin, end - begin, kXMLParseOptions, pugi::encoding_utf8);
    if (parsed.status == pugi::status_out_of_memory)
    {
        // The items made so far are taken off: the list is still whole in
        // the source, for a later query or write.
        while (pugi::xml_node item = list.first_child())
            list.remove_child(item);
        throw std::bad_alloc();
    }
    deferred.erase(found);
    if (!parsed)
        std::cout << "XMLNode::Tree::Materialise -> A list of items could not be read back: "
                  << parsed.description() << std::endl;
    if (deferred.empty())
        source = XMLText();
}

void XMLNode::Tree::MaterialiseAll()
{
    while (!deferred.empty())
        Materialise(deferred.begin()->first);
}
